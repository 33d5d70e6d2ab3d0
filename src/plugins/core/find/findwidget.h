/*
 * Declares a form of plain pointers without initial values, so setupUi must run before a member is
 * read.
 */
#pragma once

#include <QCoreApplication>

QT_BEGIN_NAMESPACE
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }

namespace Core::Internal {

// The find tool bar's form, laid out as two rows: find and replace.
struct FindWidget
{
    // FindWidget is no QObject, so this macro supplies tr() and its translation context.
    Q_DECLARE_TR_FUNCTIONS(Core::Internal::FindWidget)

public:
    void setupUi(QWidget *bar);

    // None of these pointers owns anything: the widgets go when the bar given to setupUi is
    // destroyed.
    QGridLayout *mainLayout;
    QLabel *findLabel;
    Utils::FancyLineEdit *findEdit;
    QWidget *findButtonsWidget;
    QHBoxLayout *findButtonLayout;
    QToolButton *findPreviousButton;
    QToolButton *findNextButton;
    QSpacerItem *horizontalSpacer;
    QToolButton *close;
    QLabel *replaceLabel;
    Utils::FancyLineEdit *replaceEdit;
    QWidget *replaceButtonsWidget;
    QToolButton *replaceButton;
    QToolButton *replaceNextButton;
    QToolButton *replaceAllButton;
    QToolButton *advancedButton;
};

} // namespace Core::Internal
