// A program whose QApplication::widgetAt() finds a QWidget laid out as Qt 5
// lays out a QObject, with the object name "probe": the types the widget
// probe and the bridge read, with debug information Debian's Qt lacks.
#include <cstdint>

struct QArrayData
{
    int ref;
    int size;
    unsigned alloc;
    std::intptr_t offset;
};

struct NameData
{
    QArrayData header;
    char16_t text[6];
};

struct ExtraData
{
    void *unused[5];
    const QArrayData *objectName;
};

class QWidget;

struct QObjectData
{
    virtual ~QObjectData() = default;
    QWidget *q_ptr;
    void *parent;
    void *children;
    unsigned flags;
    int postedEvents;
    void *metaObject;
    ExtraData *extraData;
};

class QWidget
{
public:
    virtual ~QWidget() = default;
    QObjectData *d_ptr;
};

class QApplication
{
public:
    static QWidget *widgetAt(int x, int y);
};

static NameData name = {{-1, 5, 0, sizeof(QArrayData)}, u"probe"};
static ExtraData extra = {{}, &name.header};
static QObjectData data = {};
static QWidget widget;

// The widget covers the screen's first 100 by 100 pixels.
QWidget *QApplication::widgetAt(int x, int y)
{
    return x >= 0 && y >= 0 && x < 100 && y < 100 ? &widget : nullptr;
}

void stop() {}

int main()
{
    data.q_ptr = &widget;
    data.extraData = &extra;
    widget.d_ptr = &data;
    stop();
    return QApplication::widgetAt(1, 1) == &widget ? 0 : 1;
}
