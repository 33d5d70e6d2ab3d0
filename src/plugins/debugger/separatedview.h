#pragma once

#include <QByteArray>
#include <QString>
#include <QTabWidget>
#include <QVariant>

namespace Debugger::Internal {

class WatchData;

// The window with one closable tab per value that is better seen outside
// the locals tree: images, plots and long texts. Each watch model has one;
// WatchModel::showEditValue hands every inserted item to showEditValue.
class SeparatedView : public QTabWidget
{
    Q_OBJECT

public:
    // Made without a parent, the window takes the debugger's main window as
    // its parent when it first shows, so that an engine's model does not
    // build the debugger's window before it is needed.
    explicit SeparatedView(QWidget *parent = nullptr);
    ~SeparatedView() override;

    // Opens, updates or closes the tab of an item by its editformat.
    void showEditValue(const WatchData &data);

    template <class T> T *obtainWidget(const QByteArray &key, const QString &title)
    {
        QWidget *w = widgetForKey(key);
        if (T *t = qobject_cast<T *>(w)) {
            setCurrentWidget(t);
            showWindow();
            return t;
        }
        if (w) {
            removeTab(indexOf(w));
            delete w;
        }
        T *t = new T;
        t->setProperty(keyProperty, key);
        addTab(t, title);
        setCurrentWidget(t);
        showWindow();
        return t;
    }

    QWidget *widgetForKey(const QByteArray &key) const;
    void closeWidgetForKey(const QByteArray &key);
    void storeGeometry();
    void closeTabAt(int index);

    static constexpr const char keyProperty[] = "KeyProperty";
    static constexpr const char iNameProperty[] = "INameProperty";

private:
    void showWindow();
    void showImage(const WatchData &data, const QByteArray &key);
};

} // namespace Debugger::Internal
