#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
QT_END_NAMESPACE

namespace Utils { class Theme; }

namespace Core::Internal::ThemeEditor {

class ThemeColorsTableView;
class ThemeSettingsTableModel;

// Shows one theme in a filterable list and lets the user change its widget
// style, colours, colour variables and flags.
class ThemeEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeEditorWidget(QWidget *parent = nullptr);

    void initFrom(const Utils::Theme *theme);
    void setReadOnly(bool readOnly);
    ThemeSettingsTableModel *model() const { return m_model; }

private slots:
    void changeColor(const QModelIndex &index);

private:
    struct Form
    {
        QLabel *label = nullptr;
        QLineEdit *filter = nullptr;
        ThemeColorsTableView *tableView = nullptr;
    };

    Form m_ui;
    ThemeSettingsTableModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxyModel = nullptr;
};

} // namespace Core::Internal::ThemeEditor
