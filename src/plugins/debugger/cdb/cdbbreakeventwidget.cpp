/*
 * Converts between a list of event strings and a row of check boxes with optional text fields. The
 * constructor builds the controls from one static table, and the two widget lists run parallel to
 * it, so a single index names the event, its box and its field. Reading walks the table in order;
 * writing clears the controls first and then looks up each code.
 */
#include "cdbbreakeventwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Debugger::Internal {

namespace {

struct EventType
{
    const char *abbreviation;
    bool hasParameter;
    const char *displayName;
};

// The row order fixes the layout and the order of eventList(). The texts are only marked for
// translation here; tr() in the constructor looks them up, so the context must stay the class
// name.
const EventType eventTypes[] = {
    {"eh", false, QT_TRANSLATE_NOOP("Debugger::Internal::CdbBreakEventWidget", "C++ exception")},
    {"ct", false, QT_TRANSLATE_NOOP("Debugger::Internal::CdbBreakEventWidget", "Thread creation")},
    {"et", false, QT_TRANSLATE_NOOP("Debugger::Internal::CdbBreakEventWidget", "Thread exit")},
    {"ld", true, QT_TRANSLATE_NOOP("Debugger::Internal::CdbBreakEventWidget", "Load module:")},
    {"ud", true, QT_TRANSLATE_NOOP("Debugger::Internal::CdbBreakEventWidget", "Unload module:")},
    {"out", true, QT_TRANSLATE_NOOP("Debugger::Internal::CdbBreakEventWidget", "Output:")},
};

const int eventCount = int(sizeof(eventTypes) / sizeof(eventTypes[0]));

// Exact, case-sensitive match; -1 for an unknown code.
int indexOfEvent(const QString &code)
{
    for (int i = 0; i < eventCount; ++i) {
        if (code == QLatin1String(eventTypes[i].abbreviation))
            return i;
    }
    return -1;
}

} // namespace

CdbBreakEventWidget::CdbBreakEventWidget(QWidget *parent)
    : QWidget(parent)
{
    auto mainLayout = new QHBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto leftLayout = new QVBoxLayout;
    mainLayout->addLayout(leftLayout);
    QFormLayout *parameterLayout = nullptr;
    for (const EventType &type : eventTypes) {
        auto box = new QCheckBox(tr(type.displayName), this);
        m_checkBoxes.append(box);
        if (!type.hasParameter) {
            leftLayout->addWidget(box);
            // The null entry keeps both lists aligned with the table.
            m_lineEdits.append(nullptr);
            continue;
        }
        // A column of at most three rows beside the events without a field.
        if (!parameterLayout || parameterLayout->count() > 5) {
            if (!parameterLayout)
                mainLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding,
                                                    QSizePolicy::Minimum));
            parameterLayout = new QFormLayout;
            mainLayout->addLayout(parameterLayout);
        }
        auto edit = new QLineEdit(this);
        parameterLayout->addRow(box, edit);
        m_lineEdits.append(edit);
    }
}

QString CdbBreakEventWidget::eventParameter(int index) const
{
    // value() yields null for an index out of range, which then reads as no parameter.
    const QLineEdit *edit = m_lineEdits.value(index);
    return edit ? edit->text() : QString();
}

QStringList CdbBreakEventWidget::eventList() const
{
    QStringList events;
    for (int i = 0; i < eventCount; ++i) {
        if (!m_checkBoxes.at(i)->isChecked())
            continue;
        // A checked "ld" with the text foo.dll gives "ld:foo.dll"; with an empty field it gives
        // plain "ld".
        QString event = QLatin1String(eventTypes[i].abbreviation);
        const QString parameter = eventParameter(i);
        if (!parameter.isEmpty())
            event += QLatin1Char(':') + parameter;
        events.append(event);
    }
    return events;
}

void CdbBreakEventWidget::clearEvents()
{
    for (QLineEdit *edit : qAsConst(m_lineEdits)) {
        if (edit)
            edit->clear();
    }
    for (QCheckBox *box : qAsConst(m_checkBoxes))
        box->setChecked(false);
}

void CdbBreakEventWidget::setEventList(const QStringList &events)
{
    clearEvents();
    for (const QString &event : events) {
        // The first colon splits the entry, so "out:a:b" sets the field to "a:b". For a repeated
        // code the last parameter wins.
        const int colon = event.indexOf(QLatin1Char(':'));
        const int index = indexOfEvent(colon == -1 ? event : event.left(colon));
        if (index == -1)
            continue;
        m_checkBoxes.at(index)->setChecked(true);
        if (colon != -1 && m_lineEdits.at(index))
            m_lineEdits.at(index)->setText(event.mid(colon + 1));
    }
}

} // namespace Debugger::Internal
