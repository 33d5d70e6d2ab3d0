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
    // The parent is the debugger's main window, when there is one.
    explicit SeparatedView(QWidget *parent = nullptr);
    ~SeparatedView() override;

    // Opens, updates or closes the tab of an item by its editformat.
    void showEditValue(const WatchData &data);

    template <class T> T *obtainWidget(const QByteArray &key, const QString &title)
    {
        QWidget *w = widgetForKey(key);
        if (T *t = qobject_cast<T *>(w)) {
            setCurrentWidget(t);
            show();
            raise();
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
        show();
        raise();
        return t;
    }

    QWidget *widgetForKey(const QByteArray &key) const;
    void closeWidgetForKey(const QByteArray &key);
    void storeGeometry();
    void closeTabAt(int index);

    static constexpr const char keyProperty[] = "KeyProperty";
    static constexpr const char iNameProperty[] = "INameProperty";

private:
    void showImage(const WatchData &data, const QByteArray &key);
};

} // namespace Debugger::Internal
