#pragma once

#include <QCoreApplication>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }

namespace Core::Internal {

// The advanced find panel's form: scope, search term, options, the scope's
// own configuration and the two buttons.
struct FindDialog
{
    Q_DECLARE_TR_FUNCTIONS(Core::Internal::FindDialog)

public:
    void setupUi(QWidget *panel);

    QGridLayout *gridLayout;
    QLabel *label;
    QWidget *widget_2;
    QComboBox *filterList;
    QLabel *label_2;
    Utils::FancyLineEdit *searchTerm;
    QWidget *widget;
    QCheckBox *matchCase;
    QCheckBox *wholeWords;
    QCheckBox *regExp;
    QWidget *configWidget;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *searchButton;
    QPushButton *replaceButton;
};

} // namespace Core::Internal
