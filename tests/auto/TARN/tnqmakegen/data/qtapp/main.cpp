/*
 * Exercises moc, rcc and uic output in one program: a signal carries 42 into Local, a resource
 * file is read, and the form class must exist for sizeof to compile.
 */
#include "widget.h"
#include "ui_form.h"

#include <QFile>
#include <QWidget>
#include <cstdio>

// A class of this file needs the ".moc" output included below.
class Local : public QObject
{
    Q_OBJECT
public:
    int seen = 0;
public slots:
    void take(int value) { seen = value; }
};

int main()
{
    Q_INIT_RESOURCE(res);
    Widget w;
    Local l;
    QObject::connect(&w, &Widget::fired, &l, &Local::take);
    w.fire();
    QFile f(QStringLiteral(":/hello.txt"));
    f.open(QIODevice::ReadOnly);
    std::printf("seen=%d resource=%s form=%s\n", l.seen, f.readAll().trimmed().constData(),
                sizeof(Ui::Form) > 0 ? "yes" : "no");
    return 0;
}

#include "main.moc"
