#include <QTextStream>

int main() {
    QTextStream(stderr) << "vorkel-compose: the composer is not built yet\n";
    return 2;
}
