#pragma once

#include "utils_global.h"

#include <QBrush> // QGradientStops
#include <QColor>
#include <QObject>
#include <QPair>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QPalette;
class QSettings;
QT_END_NAMESPACE

namespace Core::Internal::ThemeEditor { class ThemeSettingsTableModel; }

namespace Utils {

class ThemePrivate;

// The program-wide set of named colours, images, gradients and flags, read
// from an INI theme file. The file keys are the key names of the enumerations
// below, so their order and density matter.
class ORBELIN_UTILS_EXPORT Theme : public QObject
{
    Q_OBJECT

public:
    Theme(const QString &id, QObject *parent = nullptr);
    ~Theme() override;

    enum Color {
        BackgroundColorAlternate,
        BackgroundColorDark,
        BackgroundColorHover,
        BackgroundColorNormal,
        BackgroundColorSelected,
        BackgroundColorDisabled,
        BadgeLabelBackgroundColorChecked,
        BadgeLabelBackgroundColorUnchecked,
        BadgeLabelTextColorChecked,
        BadgeLabelTextColorUnchecked,
        CanceledSearchTextColor,
        ComboBoxArrowColor,
        ComboBoxArrowColorDisabled,
        ComboBoxTextColor,
        DetailsButtonBackgroundColorHover,
        DetailsWidgetBackgroundColor,
        DockWidgetResizeHandleColor,
        DoubleTabWidget1stEmptyAreaBackgroundColor,
        DoubleTabWidget1stSeparatorColor,
        DoubleTabWidget1stTabActiveTextColor,
        DoubleTabWidget1stTabBackgroundColor,
        DoubleTabWidget1stTabInactiveTextColor,
        DoubleTabWidget2ndSeparatorColor,
        DoubleTabWidget2ndTabActiveTextColor,
        DoubleTabWidget2ndTabBackgroundColor,
        DoubleTabWidget2ndTabInactiveTextColor,
        EditorPlaceholderColor,
        FancyTabBarBackgroundColor,
        FancyTabWidgetDisabledSelectedTextColor,
        FancyTabWidgetDisabledUnselectedTextColor,
        FancyTabWidgetEnabledSelectedTextColor,
        FancyTabWidgetEnabledUnselectedTextColor,
        FancyToolButtonHoverColor,
        FancyToolButtonSelectedColor,
        FutureProgressBackgroundColor,
        InfoBarBackground,
        InfoBarText,
        MenuBarEmptyAreaBackgroundColor,
        MenuBarItemBackgroundColor,
        MenuBarItemTextColorDisabled,
        MenuBarItemTextColorNormal,
        MenuItemTextColorDisabled,
        MenuItemTextColorNormal,
        MiniProjectTargetSelectorBackgroundColor,
        MiniProjectTargetSelectorBorderColor,
        MiniProjectTargetSelectorSummaryBackgroundColor,
        MiniProjectTargetSelectorTextColor,
        OutputPaneButtonFlashColor,
        OutputPaneToggleButtonTextColorChecked,
        OutputPaneToggleButtonTextColorUnchecked,
        PanelButtonToolBackgroundColorHover,
        PanelStatusBarBackgroundColor,
        PanelsWidgetSeparatorLineColor,
        PanelTextColorDark,
        PanelTextColorLight,
        ProgressBarColorError,
        ProgressBarColorFinished,
        ProgressBarColorNormal,
        ProgressBarTitleColor,
        SplitterColor,
        TextColorDisabled,
        TextColorError,
        TextColorHighlight,
        TextColorLink,
        TextColorLinkVisited,
        TextColorNormal,
        TodoItemTextColor,
        ToggleButtonBackgroundColor,
        ToolBarBackgroundColor,
        TreeViewArrowColorNormal,
        TreeViewArrowColorSelected,
        OutputPanes_DebugTextColor,
        OutputPanes_ErrorMessageTextColor,
        OutputPanes_MessageOutput,
        OutputPanes_NormalMessageTextColor,
        OutputPanes_StdErrTextColor,
        OutputPanes_StdOutTextColor,
        OutputPanes_WarningMessageTextColor,
        Debugger_LogWindow_LogInput,
        Debugger_LogWindow_LogStatus,
        Debugger_LogWindow_LogTime,
        Debugger_WatchItem_ValueNormal,
        Debugger_WatchItem_ValueInvalid,
        Debugger_WatchItem_ValueChanged,
        Welcome_TextColorNormal,
        Welcome_TextColorHeading,
        Welcome_BackgroundColorNormal,
        Welcome_DividerColor,
        Welcome_Button_BorderColorNormal,
        Welcome_Button_BorderColorPressed,
        Welcome_Button_TextColorNormal,
        Welcome_Button_TextColorPressed,
        Welcome_Link_TextColorNormal,
        Welcome_Link_TextColorActive,
        Welcome_Link_BackgroundColor,
        Welcome_Caption_TextColorNormal,
        Welcome_SideBar_BackgroundColor,
        Welcome_ProjectItem_TextColorFilepath,
        Welcome_ProjectItem_BackgroundColorHover,
        Welcome_SessionItem_BackgroundColorNormal,
        Welcome_SessionItem_BackgroundColorHover,
        Welcome_SessionItemExpanded_BackgroundColorNormal,
        Welcome_SessionItemExpanded_BackgroundColorHover,
        VcsBase_FileStatusUnknown_TextColor,
        VcsBase_FileAdded_TextColor,
        VcsBase_FileModified_TextColor,
        VcsBase_FileDeleted_TextColor,
        VcsBase_FileRenamed_TextColor,
        Bookmarks_TextMarkColor,
        TextEditor_SearchResult_ScrollBarColor,
        TextEditor_CurrentLine_ScrollBarColor,
        Debugger_Breakpoint_TextMarkColor,
        ProjectExplorer_TaskError_TextMarkColor,
        ProjectExplorer_TaskWarn_TextMarkColor,
        ClangCodeModel_Error_TextMarkColor,
        ClangCodeModel_Warning_TextMarkColor
    };
    Q_ENUM(Color)

    enum Gradient {
        DetailsWidgetHeaderGradient,
        Welcome_Button_GradientNormal,
        Welcome_Button_GradientPressed
    };
    Q_ENUM(Gradient)

    enum ImageFile {
        ProjectExplorerHeader,
        ProjectExplorerSource,
        ProjectExplorerForm,
        ProjectExplorerResource,
        ProjectExplorerQML,
        ProjectExplorerOtherFiles,
        ProjectFileIcon,
        IconOverlayCSource,
        IconOverlayCppHeader,
        IconOverlayCppSource,
        IconOverlayPri,
        IconOverlayPrf,
        IconOverlayPro,
        StandardPixmapFileIcon,
        StandardPixmapDirIcon,
        BuildStepDisable,
        BuildStepRemove,
        BuildStepMoveDown,
        BuildStepMoveUp
    };
    Q_ENUM(ImageFile)

    enum Flag {
        DrawTargetSelectorBottom,
        DrawSearchResultWidgetFrame,
        DrawProgressBarSunken,
        DrawIndicatorBranch,
        ComboBoxDrawTextShadow,
        DerivePaletteFromTheme,
        ApplyThemePaletteGlobally
    };
    Q_ENUM(Flag)

    enum WidgetStyle {
        StyleDefault,
        StyleFlat
    };
    Q_ENUM(WidgetStyle)

    QString id() const;
    QString filePath() const;
    void setDisplayName(const QString &name);

    QColor color(Color role) const;
    bool flag(Flag flag) const;
    QGradientStops gradient(Gradient role) const;
    QString imageFile(ImageFile imageFile, const QString &fallBack) const;
    WidgetStyle widgetStyle() const;
    QStringList preferredStyles() const;

    QPalette palette() const;
    static QPalette initialPalette();

    // Theme files hold a few kilobytes.
    static constexpr qint64 maxFileSize = 1024 * 1024;
    // Whether a QSettings may be opened on the file: one of the resources, a
    // missing file (read as empty) or a regular file of at most maxFileSize
    // bytes. A settings object reads to a FIFO's end, waiting for it.
    static bool canReadFile(const QString &fileName, QString *errorString);

    void readSettings(QSettings &settings);
    // False, with a warning, when the file there cannot be read (canReadFile).
    bool writeSettings(const QString &fileName) const;

    // The colour and, when it came from the "Palette" group, its name.
    QPair<QColor, QString> readNamedColor(const QString &color) const;

private:
    ThemePrivate *d;

    // The theme editor's model reads and writes the whole data set at once.
    friend class Core::Internal::ThemeEditor::ThemeSettingsTableModel;

    Q_DISABLE_COPY(Theme)
};

// The installed theme; null until the first setGlobalTheme.
ORBELIN_UTILS_EXPORT Theme *globalTheme();
// Takes ownership of the new theme and deletes the one it replaces.
ORBELIN_UTILS_EXPORT void setGlobalTheme(Theme *theme);

// Reads of the installed theme for painting code; without a theme the look is
// the default one and every colour is invalid.
ORBELIN_UTILS_EXPORT bool isFlatThemeStyle();
ORBELIN_UTILS_EXPORT QColor globalThemeColor(Theme::Color role);

} // namespace Utils
