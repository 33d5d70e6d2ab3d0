/*
 * Prints "changed 1", the text of the resource hello.txt and "form 1", which needs working moc,
 * resource and form code; hello.txt has to bring its own line feed.
 */
#include "counter.h"
#include "ui_form.h"
#include <QFile>
#include <cstdio>
class Local : public QObject {
    Q_OBJECT
public slots:
    void show(int v) { std::printf("changed %d\n", v); }
};
int main() {
    Q_INIT_RESOURCE(res);
    Counter c;
    Local l;
    QObject::connect(&c, &Counter::changed, &l, &Local::show);
    c.bump();
    QFile f(":/hello.txt");
    f.open(QIODevice::ReadOnly);
    std::printf("resource %s", f.readAll().constData());
    std::printf("form %d\n", (int)(sizeof(Ui_Form) > 0));
    return 0;
}
#include "main.moc"
