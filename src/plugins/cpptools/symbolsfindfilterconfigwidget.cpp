/*
 * Builds the check boxes and radio buttons for a symbol search and keeps them in step with the
 * filter, which owns the actual state. Data flows two ways: getState() copies the filter's kinds
 * and scope into the buttons, and setState() rebuilds both from the buttons after a click. The two
 * do not trigger each other, because setState() hangs on clicked, which Qt does not emit for
 * setChecked().
 */
#include "symbolsfindfilterconfigwidget.h"

#include "symbolsfindfilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace CppTools::Internal {

SymbolsFindFilterConfigWidget::SymbolsFindFilterConfigWidget(SymbolsFindFilter *filter)
    : m_filter(filter)
{
    connect(m_filter, &SymbolsFindFilter::symbolsToSearchChanged,
            this, &SymbolsFindFilterConfigWidget::getState);

    // With the layout installed on this widget, addWidget() makes the parentless labels and
    // buttons below its children, so they are deleted with it.
    auto *layout = new QGridLayout(this);
    setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *typeLabel = new QLabel(tr("Types:"));
    typeLabel->setMinimumWidth(80);
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(typeLabel, 0, 0);

    m_typeClasses = new QCheckBox(tr("Classes"));
    layout->addWidget(m_typeClasses, 0, 1);
    m_typeMethods = new QCheckBox(tr("Functions"));
    layout->addWidget(m_typeMethods, 0, 2);
    m_typeEnums = new QCheckBox(tr("Enums"));
    layout->addWidget(m_typeEnums, 1, 1);
    m_typeDeclarations = new QCheckBox(tr("Declarations"));
    layout->addWidget(m_typeDeclarations, 1, 2);

    // Set on the first row alone: a grid column can grow as soon as one widget in it wants to
    // expand, so the second row follows.
    m_typeClasses->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_typeMethods->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_searchProjectsOnly = new QRadioButton(tr("Projects only"));
    layout->addWidget(m_searchProjectsOnly, 2, 1);
    m_searchGlobal = new QRadioButton(tr("All files"));
    layout->addWidget(m_searchGlobal, 2, 2);

    // Makes the two scope buttons exclude each other. The check boxes stay out of the group, so
    // the kinds can be combined freely.
    m_searchGroup = new QButtonGroup(this);
    m_searchGroup->addButton(m_searchProjectsOnly);
    m_searchGroup->addButton(m_searchGlobal);

    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_typeClasses),
                                    static_cast<QAbstractButton *>(m_typeMethods),
                                    static_cast<QAbstractButton *>(m_typeEnums),
                                    static_cast<QAbstractButton *>(m_typeDeclarations),
                                    static_cast<QAbstractButton *>(m_searchGlobal),
                                    static_cast<QAbstractButton *>(m_searchProjectsOnly)}) {
        // Uses clicked rather than toggled: toggled would also fire while getState() sets the
        // buttons one by one, and would write a half-updated choice back to the filter.
        connect(button, &QAbstractButton::clicked, this, &SymbolsFindFilterConfigWidget::setState);
    }
    // The find panel makes this widget when it is first shown, long after the
    // settings were read: waiting for the next read would show no kind.
    getState();
}

void SymbolsFindFilterConfigWidget::getState()
{
    const SymbolSearcher::SymbolTypes symbols = m_filter->symbolsToSearch();
    m_typeClasses->setChecked(symbols & SymbolSearcher::Classes);
    m_typeMethods->setChecked(symbols & SymbolSearcher::Functions);
    m_typeEnums->setChecked(symbols & SymbolSearcher::Enums);
    m_typeDeclarations->setChecked(symbols & SymbolSearcher::Declarations);

    const SymbolsFindFilter::SearchScope scope = m_filter->searchScope();
    // In an exclusive group, unchecking the checked button has no effect. Going from projects to
    // global, this line changes nothing and the next one, by checking the other button, clears
    // this one.
    m_searchProjectsOnly->setChecked(scope == SymbolSearcher::SearchProjectsOnly);
    m_searchGlobal->setChecked(scope == SymbolSearcher::SearchGlobal);
}

void SymbolsFindFilterConfigWidget::setState() const
{
    // Starts from no flags, so a cleared box drops its kind: with Classes and Enums checked the
    // result is exactly Classes | Enums, and with no box checked it is empty.
    SymbolSearcher::SymbolTypes symbols;
    if (m_typeClasses->isChecked())
        symbols |= SymbolSearcher::Classes;
    if (m_typeMethods->isChecked())
        symbols |= SymbolSearcher::Functions;
    if (m_typeEnums->isChecked())
        symbols |= SymbolSearcher::Enums;
    if (m_typeDeclarations->isChecked())
        symbols |= SymbolSearcher::Declarations;
    m_filter->setSymbolsToSearch(symbols);

    m_filter->setSearchScope(m_searchProjectsOnly->isChecked()
                             ? SymbolSearcher::SearchProjectsOnly
                             : SymbolSearcher::SearchGlobal);
}

} // namespace CppTools::Internal
