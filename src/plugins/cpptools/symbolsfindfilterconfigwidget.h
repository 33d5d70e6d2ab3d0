#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QButtonGroup;
class QCheckBox;
class QRadioButton;
QT_END_NAMESPACE

namespace CppTools::Internal {

class SymbolsFindFilter;

// The kinds and the scope of the next "C++ Symbols" search, under the find
// dialog; it shows the filter's state and follows each settings read.
class SymbolsFindFilterConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SymbolsFindFilterConfigWidget(SymbolsFindFilter *filter);

private slots:
    void setState() const;
    void getState();

private:
    SymbolsFindFilter *m_filter;

    QCheckBox *m_typeClasses;
    QCheckBox *m_typeMethods;
    QCheckBox *m_typeEnums;
    QCheckBox *m_typeDeclarations;

    QRadioButton *m_searchGlobal;
    QRadioButton *m_searchProjectsOnly;
    QButtonGroup *m_searchGroup;
};

} // namespace CppTools::Internal
