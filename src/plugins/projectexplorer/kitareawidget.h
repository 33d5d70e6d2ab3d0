#pragma once

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QGridLayout;
class QLabel;
class QStyle;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Kit;
class KitConfigWidget;

namespace Internal {

// Editors for the values the shown target's kit marks as mutable, above the
// selector's columns; hidden when the kit has none.
class KitAreaWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KitAreaWidget(QWidget *parent = nullptr);
    ~KitAreaWidget() override;

public slots:
    void setKit(ProjectExplorer::Kit *k);

private slots:
    void updateKit(ProjectExplorer::Kit *k);
    void removeKit(ProjectExplorer::Kit *k);

private:
    void dropLabels();

    QGridLayout *m_layout;
    Kit *m_kit = nullptr;
    QList<KitConfigWidget *> m_widgets;
    QList<QLabel *> m_labels;
    QStyle *m_editorStyle = nullptr; // one for all editors, made on first use
};

} // namespace Internal
} // namespace ProjectExplorer
