/*
 * Lays out a two-row form with a plugin's state and its error text, and fills it from a
 * PluginSpec. The constructor builds the empty fields; update() can then be called again for
 * another plugin, as it overwrites the label, its tool tip and the error text each time. The spec
 * is not kept, so later changes to it show up only after another update() call.
 */
#include "pluginerrorview.h"

#include "pluginspec.h"

#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ExtensionSystem {

PluginErrorView::PluginErrorView(QWidget *parent)
    : QWidget(parent)
    , m_state(new QLabel(this))
    , m_errorString(new QTextEdit(this))
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("ExtensionSystem__Internal__PluginErrorView"));
    resize(579, 342);

    m_state->setObjectName(QLatin1String("state"));
    m_errorString->setObjectName(QLatin1String("errorString"));
    m_errorString->setReadOnly(true);
    // Tab moves on to the next widget instead of being taken by the text field.
    m_errorString->setTabChangesFocus(true);

    auto stateCaption = new QLabel(tr("State:"), this);
    stateCaption->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    auto errorCaption = new QLabel(tr("Error message:"), this);
    errorCaption->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    // The stretch below the caption keeps it at the top of the row, level with the first line of
    // the error text rather than with its middle.
    auto errorCaptionColumn = new QVBoxLayout;
    errorCaptionColumn->addWidget(errorCaption);
    errorCaptionColumn->addStretch();

    auto layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(stateCaption, 0, 0);
    layout->addWidget(m_state, 0, 1);
    layout->addLayout(errorCaptionColumn, 1, 0);
    layout->addWidget(m_errorString, 1, 1);
}

PluginErrorView::~PluginErrorView() = default;

void PluginErrorView::update(PluginSpec *spec)
{
    QString text;
    QString toolTip;
    // Without a default branch a compiler can warn about a state that is missing here. Both texts
    // would stay empty for it, which clears what the previous plugin had left.
    switch (spec->state()) {
    case PluginSpec::Invalid:
        text = tr("Invalid");
        toolTip = tr("Description file found, but error on read.");
        break;
    case PluginSpec::Read:
        text = tr("Read");
        toolTip = tr("Description successfully read.");
        break;
    case PluginSpec::Resolved:
        text = tr("Resolved");
        toolTip = tr("Dependencies are successfully resolved.");
        break;
    case PluginSpec::Loaded:
        text = tr("Loaded");
        toolTip = tr("Library is loaded.");
        break;
    case PluginSpec::Initialized:
        text = tr("Initialized");
        toolTip = tr("Plugin's initialization function succeeded.");
        break;
    case PluginSpec::Running:
        text = tr("Running");
        toolTip = tr("Plugin successfully loaded and running.");
        break;
    case PluginSpec::Stopped:
        text = tr("Stopped");
        toolTip = tr("Plugin was shut down.");
        break;
    case PluginSpec::Deleted:
        text = tr("Deleted");
        toolTip = tr("Plugin ended its life cycle and was deleted.");
        break;
    }
    m_state->setText(text);
    m_state->setToolTip(toolTip);
    // Error texts quote file names and metadata; never read them as markup.
    m_errorString->setPlainText(spec->errorString());
}

} // namespace ExtensionSystem
