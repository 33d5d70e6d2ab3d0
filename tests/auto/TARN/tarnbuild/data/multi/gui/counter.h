/*
 * Counts calls of bump() and signals each new value, first 1.
 */
#include <QObject>
class Counter : public QObject {
    Q_OBJECT
public:
    int value = 0;
signals:
    void changed(int v);
public slots:
    void bump() { emit changed(++value); }
};
