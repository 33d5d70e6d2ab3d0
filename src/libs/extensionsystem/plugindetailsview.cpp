/*
 * Shows the metadata of one plugin in a two-column grid, with captions on the left and read-only
 * values on the right. The constructor builds the rows through small helpers that create a value
 * widget, place it and return it, and update() then fills those widgets from a spec. Row numbers
 * are passed by hand, so inserting a row means renumbering those after it.
 */
#include "plugindetailsview.h"

#include "pluginmanager.h"
#include "pluginspec.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ExtensionSystem {

PluginDetailsView::PluginDetailsView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QGridLayout(this))
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("ExtensionSystem__Internal__PluginDetailsView"));
    resize(674, 505);
    m_layout->setContentsMargins(2, 2, 2, 2);

    m_name = addLabelRow(0, tr("Name:"), "name");
    m_version = addLabelRow(1, tr("Version:"), "version");
    m_compatVersion = addLabelRow(2, tr("Compatibility version:"), "compatVersion");
    m_vendor = addLabelRow(3, tr("Vendor:"), "vendor");
    m_component = addLabelRow(4, tr("Group:"), "component");
    m_url = addLabelRow(5, tr("URL:"), "url");
    m_url->setOpenExternalLinks(true);
    // Must follow addLabelRow(), which allows mouse selection only. This set keeps selection and
    // also makes the link usable by mouse and keyboard.
    m_url->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_location = addLabelRow(6, tr("Location:"), "location");
    m_platforms = addLabelRow(7, tr("Platforms:"), "platforms");

    m_description = addTextRow(8, tr("Description:"), "description");
    m_copyright = addLabelRow(9, tr("Copyright:"), "copyright");
    m_license = addTextRow(10, tr("License:"), "license");

    // The list is taller than one line, so its caption gets the spacer. It is built by hand
    // because the helpers create only labels and text fields.
    addCaption(11, tr("Dependencies:"), true);
    m_dependencies = new QListWidget(this);
    m_dependencies->setObjectName(QLatin1String("dependencies"));
    m_layout->addWidget(m_dependencies, 11, 1);
}

PluginDetailsView::~PluginDetailsView() = default;

void PluginDetailsView::addCaption(int row, const QString &caption, bool spacerBelow)
{
    auto label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    // Beside a one-line value the label can sit in the cell directly and stay vertically centred.
    if (!spacerBelow) {
        m_layout->addWidget(label, row, 0);
        return;
    }
    auto column = new QVBoxLayout;
    column->addWidget(label);
    // The stretch takes up the remaining height and pushes the caption to the top of a tall row.
    column->addStretch();
    m_layout->addLayout(column, row, 0);
}

QLabel *PluginDetailsView::addLabelRow(int row, const QString &caption, const char *objectName)
{
    addCaption(row, caption, false);
    auto value = new QLabel(this);
    // The object name is an untranslated identifier, so the widget can be found or styled whatever
    // the language of the caption.
    value->setObjectName(QLatin1String(objectName));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_layout->addWidget(value, row, 1);
    return value;
}

QTextEdit *PluginDetailsView::addTextRow(int row, const QString &caption, const char *objectName)
{
    addCaption(row, caption, true);
    auto value = new QTextEdit(this);
    value->setObjectName(QLatin1String(objectName));
    value->setReadOnly(true);
    m_layout->addWidget(value, row, 1);
    return value;
}

// Needs a non-null spec, which is read during the call and not kept.
void PluginDetailsView::update(PluginSpec *spec)
{
    m_name->setText(spec->name());
    m_version->setText(spec->version());
    m_compatVersion->setText(spec->compatVersion());
    m_vendor->setText(spec->vendor());
    m_component->setText(spec->category().isEmpty() ? tr("None") : spec->category());
    // Escaped because the text goes into markup twice, as link target and as visible text; a quote
    // or ampersand would otherwise break the link.
    const QString url = spec->url().toHtmlEscaped();
    m_url->setText(QString::fromLatin1("<a href=\"%1\">%1</a>").arg(url));
    m_location->setText(QDir::toNativeSeparators(spec->filePath()));
    const QString pattern = spec->platformSpecification().pattern();
    // Both values go into one arg() call, so a percent sequence inside the pattern is not mistaken
    // for a placeholder.
    m_platforms->setText(tr("%1 (current: \"%2\")")
                             .arg(pattern.isEmpty() ? tr("All") : pattern,
                                  PluginManager::hostPlatformName()));
    m_description->setText(spec->description()); // rich text when it looks like it
    m_copyright->setText(spec->copyright());
    // Set as plain text, so that angle brackets in a licence appear as written.
    m_license->setPlainText(spec->license());

    const QVector<PluginDependency> dependencies = spec->dependencies();
    for (const PluginDependency &dependency : dependencies) {
        // The closing bracket is added last, after the optional suffix: "Core (1.0)" for a
        // required dependency and "Core (1.0, optional)" for an optional one.
        QString entry = dependency.name + QLatin1String(" (") + dependency.version;
        if (dependency.type == PluginDependency::Optional)
            entry += QLatin1String(", optional");
        else if (dependency.type == PluginDependency::Test)
            entry += QLatin1String(", test");
        m_dependencies->addItem(entry + QLatin1Char(')'));
    }
}

} // namespace ExtensionSystem
