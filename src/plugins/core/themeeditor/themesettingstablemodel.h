#pragma once

#include "sectionedtablemodel.h"
#include "themecolors.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace Utils { class Theme; }

namespace Core::Internal::ThemeEditor {

// One theme as the editor shows it: the widget style, the colour roles with
// their shared variables, and the flags. Gradients are not part of it, so a
// theme written from it keeps whatever gradients it already had.
class ThemeSettingsTableModel : public SectionedTableModel
{
    Q_OBJECT

public:
    enum Section { SectionWidgetStyle, SectionColors, SectionFlags };

    explicit ThemeSettingsTableModel(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    int sectionRowCount(int section) const override;
    QVariant sectionBodyData(int section, int row, int column, int role) const override;
    QVariant sectionHeaderData(int section, int role) const override;
    Qt::ItemFlags sectionBodyFlags(int section, int row, int column) const override;
    Qt::ItemFlags sectionHeaderFlags(int section) const override;
    int sectionCount() const override { return 3; }

    void initFrom(const Utils::Theme *theme);
    void toTheme(Utils::Theme *t) const;

    ThemeColorsPtr colors() const { return m_colors; }
    void markEverythingChanged();

    bool hasChanges() const { return m_hasChanges; }
    QString displayName() const { return m_displayName; }
    int widgetStyle() const { return m_widgetStyle; }
    void setWidgetStyle(int style) { m_widgetStyle = style; }

private:
    QString m_displayName;
    QStringList m_preferredStyles;
    ThemeColorsPtr m_colors;
    QList<QPair<QString, bool>> m_flags;
    QList<QPair<QString, QString>> m_imageFiles;
    int m_widgetStyle = 0;
    bool m_hasChanges = false;
};

} // namespace Core::Internal::ThemeEditor
