/*
 * Splits a line in one left-to-right pass: `word` gathers the current word and `inWord` records
 * that one has begun, which lets an empty quoted word count; each quote or backslash branch
 * consumes its closing characters by moving `i` past them.
 */
#include "core/common/shell_words.h"

namespace vorkel {
namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The characters a backslash escapes inside double quotes.
bool EscapedInDoubleQuotes(QChar c) {
    return c == u'"' || c == u'\\' || c == u'$' || c == u'`' || c == u'\n';
}

}  // namespace

std::optional<QStringList> SplitShellWords(const QString& line, QString* why) {
    const auto fail = [why](const QString& reason) -> std::optional<QStringList> {
        if (why != nullptr) {
            *why = reason;
        }
        return std::nullopt;
    };
    QStringList words;
    QString word;
    bool inWord = false;  // a word has begun (an empty quoted word counts)
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (IsBlank(c)) {
            if (inWord) {
                words.append(word);
                word.clear();
                inWord = false;
            }
        } else if (c == u'\'') {
            // No escapes inside single quotes: 'a\b' gives a\b, and the loop resumes after the
            // closing quote.
            const qsizetype end = line.indexOf(u'\'', i + 1);
            if (end < 0) {
                return fail(QStringLiteral("a single quote is not closed"));
            }
            word += line.mid(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            for (; j < n && line[j] != u'"'; ++j) {
                // A backslash before any other character stays: "a\x" gives a\x, while "a\"b"
                // gives a"b.
                if (line[j] == u'\\' && j + 1 < n && EscapedInDoubleQuotes(line[j + 1])) {
                    ++j;
                    if (line[j] == u'\n') {
                        continue;  // a line continuation
                    }
                }
                word += line[j];
            }
            // j reaches n only when the scan found no closing quote.
            if (j >= n) {
                return fail(QStringLiteral("a double quote is not closed"));
            }
            inWord = true;
            i = j;
        } else if (c == u'\\') {
            if (i + 1 >= n) {
                return fail(QStringLiteral("the line ends with a backslash"));
            }
            ++i;
            // An escaped newline is dropped and starts no word, so a backslash-newline between
            // blanks adds nothing.
            if (line[i] != u'\n') {
                word += line[i];
                inWord = true;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it; a line of just "" still gives one empty word.
    if (inWord) {
        words.append(word);
    }
    return words;
}

}  // namespace vorkel
