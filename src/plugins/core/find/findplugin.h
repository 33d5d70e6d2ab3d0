#pragma once

#include <core/find/findflags.h>

#include <QObject>

QT_BEGIN_NAMESPACE
class QStringListModel;
QT_END_NAMESPACE

namespace Core {

class IFindFilter;
namespace Internal { class FindToolWindow; }
struct FindPluginPrivate;

// The centre of find and replace: the advanced find's flags, the find and
// replace histories and the find menus. One object, created by the Core
// plugin and reached through instance().
class FindPlugin : public QObject
{
    Q_OBJECT

public:
    FindPlugin();
    ~FindPlugin() override;

    static FindPlugin *instance();

    enum FindDirection {
        ForwardDirection,
        BackwardDirection
    };

    FindFlags findFlags() const;
    bool hasFindFlag(FindFlag flag) const;
    void updateFindCompletion(const QString &text);
    void updateReplaceCompletion(const QString &text);
    QStringListModel *findCompletionModel() const;
    QStringListModel *replaceCompletionModel() const;
    void openAdvancedFind(IFindFilter *filter);
    void showFindToolBar(FindDirection direction);

    void initialize();
    void extensionsInitialized();
    void aboutToShutdown();

public slots:
    void setCaseSensitive(bool sensitive);
    void setWholeWord(bool wholeOnly);
    void setBackward(bool backward);
    void setRegularExpression(bool regExp);
    void setPreserveCase(bool preserveCase);

signals:
    void findFlagsChanged();

private slots:
    void filterChanged();
    void displayNameChanged();
    void openFindFilter();
    void writeSettings();

private:
    void setFindFlag(FindFlag flag, bool enabled);
    void createMenus();
    void registerFilterActions();
    void readSettings();
    Internal::FindToolWindow *findDialog();

    FindPluginPrivate *d;
};

} // namespace Core
