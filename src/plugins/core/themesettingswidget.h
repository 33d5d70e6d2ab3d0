#pragma once

#include <core/themesettings.h>

#include <QAbstractListModel>
#include <QWidget>

namespace Core::Internal {

class ThemeSettingsWidgetPrivate;

// The themes of the chooser, shown by display name.
class ThemeListModel : public QAbstractListModel
{
public:
    explicit ThemeListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setThemes(const QList<ThemeEntry> &themes);
    ThemeEntry themeAt(int row) const;
    void removeTheme(int row);

private:
    QList<ThemeEntry> m_themes;
};

// The theme chooser of the Interface page: apply installs the chosen theme at
// once and remembers it for the next start. Copying, renaming and deleting
// the user's themes and the theme editor are wired but not shown.
class ThemeSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeSettingsWidget(QWidget *parent = nullptr);
    ~ThemeSettingsWidget() override;

    void apply();

private slots:
    void themeSelected(int index);
    void copyTheme();
    void renameTheme();
    void copyThemeByName(const QString &name);
    void confirmDeleteTheme();
    void deleteTheme();
    void maybeSaveTheme();

private:
    void refreshThemeList();

    ThemeSettingsWidgetPrivate *d;
};

// A free file name in the user's theme folder: %1 in the pattern becomes
// nothing, then 2, 3, ...; empty when the folder cannot be created.
QString createThemeFileName(const QString &pattern);

} // namespace Core::Internal
