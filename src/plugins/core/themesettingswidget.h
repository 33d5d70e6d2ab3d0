#pragma once

#include <core/themesettings.h>

#include <QAbstractListModel>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
QT_END_NAMESPACE

namespace Core::Internal {

// The themes of the chooser, shown by display name.
class ThemeListModel : public QAbstractListModel
{
public:
    explicit ThemeListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setThemes(const QList<ThemeEntry> &themes);
    ThemeEntry themeAt(int row) const;

private:
    QList<ThemeEntry> m_themes;
};

// The theme chooser of the Interface page: a list of the known themes; apply
// installs the chosen one at once and remembers it for the next start.
class ThemeSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeSettingsWidget(QWidget *parent = nullptr);

    void apply();

private slots:
    void themeSelected(int index);

private:
    void refreshThemeList();

    ThemeListModel *m_model = nullptr;
    QComboBox *m_themeComboBox = nullptr;
    ThemeEntry m_currentTheme;
};

} // namespace Core::Internal
