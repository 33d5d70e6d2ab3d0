#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// The boxes the start-up shows before any main window exists. Each can be
// replaced, so that the start-up runs headless in tests.
struct MessageBoxHooks
{
    std::function<void(const QString &text)> criticalBox;
    // Receives the plain text, before it is turned into HTML.
    std::function<void(const QString &text)> preformattedBox;
    std::function<QMessageBox::StandardButton()> forwardFailureQuestion;
};

void setMessageBoxHooks(const MessageBoxHooks &hooks);

void showCriticalBox(const QString &text);
void showPreformattedBox(const QString &text);
// Yes starts a new instance, No gives up, Retry sends again.
QMessageBox::StandardButton askAfterForwardFailure();

// The plain text escaped and wrapped so that a rich-text label keeps its
// blanks and line breaks.
QString preformattedHtml(const QString &text);
