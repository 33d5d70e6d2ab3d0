/*
 * A QObject whose fire() emits fired with the value 42.
 */
#include <QObject>

class Widget : public QObject
{
    Q_OBJECT
public:
    void fire() { emit fired(42); }
signals:
    void fired(int value);
};
