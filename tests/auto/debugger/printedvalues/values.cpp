// The variables tst_printedvalues compares with the debuggers' own printing,
// all alive at the line marked "stop". Compiled by the test with g++ -g -O0.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Base
{
    int b = 1;
};

// Members out of alphabetical order.
struct Derived : Base
{
    int d = 2;
    int c = 3;
};

int main()
{
    std::vector<int> vec{1, 2, 3};
    const std::vector<int> &cref = vec;
    std::map<std::string, int> ages{{"alice", 31}, {"bob", 42}};
    std::unordered_map<std::string, int> scores{{"carol", 7}};
    std::list<std::string> names{"dave", "erin"};
    std::string text = "hello";
    std::unique_ptr<int> unique(new int(5));
    std::shared_ptr<int> shared = std::make_shared<int>(6);
    std::shared_ptr<int> other = shared;
    std::weak_ptr<int> weak = shared;
    std::vector<int>::iterator second = vec.begin() + 1;
    std::map<std::string, int>::iterator bob = ages.find("bob");
    int number = 9;
    int &ref = number;
    Derived derived;
    QString qstring = QStringLiteral("qt text");
    QByteArray qbytes("bytes");
    QList<int> qlist{4, 5};
    QVector<int> qvector{6, 7, 8};
    QMap<QString, int> qmap{{QStringLiteral("one"), 1}, {QStringLiteral("two"), 2}};
    QHash<QString, int> qhash{{QStringLiteral("three"), 3}};
    QStringList qstrings{QStringLiteral("x"), QStringLiteral("yz")};
    return int(cref.size() + names.size() + text.size()) + *unique + *other + ref // stop
           + derived.c + qstring.size() + qbytes.size() + qlist.size() + qvector.size()
           + qmap.size() + qhash.size() + qstrings.size() + *second + bob->second
           + int(weak.expired()) + int(scores.size());
}
