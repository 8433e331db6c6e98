// The change timer, "Switch NOW!" and the common options.
#include "gui/wallpaper/change_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/session.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/refresh_gate.h"

namespace vorkel::gui {
namespace {

constexpr int kTickMs = 5000;

QComboBox* ListBox(QWidget* parent, const char* name, const QString& label,
                   const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(label);
    box->addItems(items);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

}  // namespace

ChangeController::ChangeController(app::Session& session, RefreshGate& gate, QWidget* window)
    : QObject(window), session_(session), gate_(gate), window_(window) {
    BuildPage();
    ttChange = new QTimer(this);
    ttChange->setObjectName(QStringLiteral("ttChange"));
    ttChange->setInterval(kTickMs);
    connect(ttChange, &QTimer::timeout, this, &ChangeController::ttChangeTimer);
    connect(cbStartup, &QCheckBox::toggled, this, &ChangeController::cbStartupClick);
    connect(edChangeCommand, &QLineEdit::editingFinished, this,
            &ChangeController::edChangeCommandDone);
    connect(cbChangeEvery, &QComboBox::activated, this, &ChangeController::cbChangeEveryChange);
    connect(cbChangeSeq, &QComboBox::activated, this, [this](int index) {
        ShowFailure(window_, session_.SetSequence(app::SequenceOfItem(index)));
    });
    connect(cbChangeAsk, &QComboBox::activated, this,
            [this](int index) { ShowFailure(window_, session_.SetChangeAsk(index)); });
    connect(cbMonitorPictures, &QComboBox::activated, this, [this](int index) {
        ShowFailure(window_, session_.SetMonitorPictures(static_cast<app::MonitorPictures>(index)));
    });
}

ChangeController::~ChangeController() = default;

void ChangeController::BuildPage() {
    page = new QWidget;
    page->setObjectName(QStringLiteral("tsCommonOptions"));
    auto* column = new QVBoxLayout(page);
    cbStartup = new QCheckBox(tr("Run at StartUp"), page);
    cbStartup->setObjectName(QStringLiteral("cbStartup"));
    column->addWidget(cbStartup);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // "System start" stands for the start of the operating system.
    cbChangeEvery =
        ListBox(page, "cbChangeEvery", tr("Change Wallpaper Every:"), app::ChangeEveryItems());
    cbChangeSeq = ListBox(page, "cbChangeSeq", tr("Sequence:"), app::ChangeSeqItems());
    cbChangeAsk = ListBox(page, "cbChangeAsk", tr("Ask for Change:"), app::ChangeAskItems());
    form->addRow(tr("Change Wallpaper Every:"), cbChangeEvery);
    form->addRow(tr("Sequence:"), cbChangeSeq);
    form->addRow(tr("Ask for Change:"), cbChangeAsk);
    cbMonitorPictures =
        ListBox(page, "cbMonitorPictures", tr("Monitors:"), app::MonitorPicturesItems());
    form->addRow(tr("Monitors:"), cbMonitorPictures);
    edChangeCommand = new QLineEdit(page);
    edChangeCommand->setObjectName(QStringLiteral("edChangeCommand"));
    edChangeCommand->setAccessibleName(tr("Run after each change:"));
    edChangeCommand->setPlaceholderText(tr("for example: wal -n -i %f"));
    edChangeCommand->setToolTip(
        tr("A program and its arguments, run without a shell after each change: %f is the "
           "picture, %w the wallpaper file, %m the monitor, %% a percent sign."));
    edChangeCommand->setMinimumWidth(edChangeCommand->fontMetrics().averageCharWidth() * 48);
    form->addRow(tr("Run after each change:"), edChangeCommand);
    column->addLayout(form);
    column->addStretch(1);
}

void ChangeController::ApplyStartupSettings(const app::StartupSettings& read) {
    cbChangeEvery->setCurrentIndex(read.changeEveryItem);
    cbChangeSeq->setCurrentIndex(read.changeSeqItem);
    cbChangeAsk->setCurrentIndex(read.changeAskItem);
    cbMonitorPictures->setCurrentIndex(read.monitorPicturesItem);
    edChangeCommand->setText(session_.ChangeCommand());
}

void ChangeController::ttChangeTimer() {
    if (session_.IsChangeDue()) {
        ChangeWallpaper();
    }
}

void ChangeController::SwitchNow1Click() {
    lastChangeError_.clear();
    // After steps back, forward again through the history before a new picture is drawn.
    std::optional<IoResult> stepped;
    {
        const GateClosed closed(gate_);
        stepped = session_.StepForward();
    }
    if (stepped) {
        if (!*stepped) {
            QMessageBox::warning(window_, QStringLiteral("Vorkel"), stepped->error);
        }
        return;
    }
    if (ChangeWallpaper()) {
        return;
    }
    if (!lastChangeError_.isEmpty()) {
        QMessageBox::warning(window_, QStringLiteral("Vorkel"), lastChangeError_);
    } else if (lastAllExcluded_) {
        QMessageBox::information(window_, QStringLiteral("Vorkel"), app::AllExcludedSentence());
    } else if (session_.Candidates().isEmpty()) {
        QMessageBox::information(window_, QStringLiteral("Vorkel"),
                                 app::NothingToSwitchToSentence());
    } else {
        QMessageBox::information(window_, QStringLiteral("Vorkel"),
                                 app::PictureGoneSentence(lastChosen_));
    }
}

bool ChangeController::ChangeWallpaper() {
    schedule::ChangeOutcome outcome;
    {
        const GateClosed closed(gate_);
        outcome = session_.ChangeWallpaper();
    }
    if (!outcome.error.isEmpty()) {
        lastChangeError_ = outcome.error;
    }
    lastChosen_ = outcome.picture;
    lastAllExcluded_ = outcome.allExcluded;
    return outcome.changed;
}

void ChangeController::edChangeCommandDone() {
    if (edChangeCommand->text() == session_.ChangeCommand()) {
        return;
    }
    if (const IoResult stored = session_.SetChangeCommand(edChangeCommand->text()); !stored) {
        edChangeCommand->setText(session_.ChangeCommand());
        ShowFailure(window_, stored);
    }
}

void ChangeController::cbChangeEveryChange(int index) {
    ShowFailure(window_, session_.SetPeriod(app::PeriodOfItem(index)));
}

void ChangeController::CheckAutoRun() {
    // Ticking from code runs cbStartupClick, which then finds the entry in place.
    cbStartup->setChecked(session_.RunsAtLogOn());
}

void ChangeController::cbStartupClick() {
    ShowFailure(window_, session_.SetRunAtLogOn(cbStartup->isChecked()));
}

}  // namespace vorkel::gui
