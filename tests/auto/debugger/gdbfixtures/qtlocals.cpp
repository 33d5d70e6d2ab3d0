// Qt 5 values for the Qt dumpers, and a widget for the widget probe.
#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

// An empty function that main calls once all its values are built and the label is shown, so a
// breakpoint here finds every one of them alive one frame up.
void stop() {} // line 11

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QString string = QString::fromUtf8("Grüße");
    // The explicit length keeps the embedded null and the three bytes after it.
    QByteArray bytes("abc\0def", 7);
    QList<int> list{1, 2, 3};
    QVector<QString> vector{QStringLiteral("x"), QStringLiteral("yz")};
    QMap<QString, int> map{{QStringLiteral("one"), 1}};
    QHash<int, QString> hash{{1, QStringLiteral("one")}, {2, QStringLiteral("two")}};
    QLabel label(QStringLiteral("probe me"));
    label.setObjectName(QStringLiteral("probe"));
    label.show();
    stop(); // line 25
    return string.size() + bytes.size() + list.size() + vector.size() + map.size()
           + hash.size() > 0 ? 0 : 1;
}
