/*
 * Declares a widget that shows one plugin's metadata as captioned rows in a grid; update() refills
 * the fields for the plugin it is given.
 */
#pragma once

#include "extensionsystem_global.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QGridLayout;
class QLabel;
class QListWidget;
class QTextEdit;
QT_END_NAMESPACE

namespace ExtensionSystem {

class PluginSpec;

// All metadata of one plugin, read-only.
class EXTENSIONSYSTEM_EXPORT PluginDetailsView : public QWidget
{
    Q_OBJECT

public:
    explicit PluginDetailsView(QWidget *parent = nullptr);
    ~PluginDetailsView() override;

    // Hides the inherited QWidget::update() overloads for calls through this type, so a plain
    // repaint request has to be written as QWidget::update().
    void update(PluginSpec *spec);

private:
    QLabel *addLabelRow(int row, const QString &caption, const char *objectName);
    QTextEdit *addTextRow(int row, const QString &caption, const char *objectName);
    void addCaption(int row, const QString &caption, bool spacerBelow);

    QGridLayout *m_layout;
    QLabel *m_name;
    QLabel *m_version;
    QLabel *m_compatVersion;
    QLabel *m_vendor;
    QLabel *m_component;
    QLabel *m_url;
    QLabel *m_location;
    QLabel *m_platforms;
    QTextEdit *m_description;
    QLabel *m_copyright;
    QTextEdit *m_license;
    QListWidget *m_dependencies;
};

} // namespace ExtensionSystem
