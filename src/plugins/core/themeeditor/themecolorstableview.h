#pragma once

#include <QTreeView>

namespace Core::Internal::ThemeEditor {

// The theme editor's flat two-column list.
class ThemeColorsTableView : public QTreeView
{
    Q_OBJECT

public:
    explicit ThemeColorsTableView(QWidget *parent = nullptr);
};

} // namespace Core::Internal::ThemeEditor
