// kinds: WrapStringLiteral TranslateStringLiteral
// A literal passed where a class made from a char pointer is taken, the
// class forward-declared or behind an alias, or where a lambda takes a char
// pointer: a QString there would need a second user conversion or none
// exists.
#include "qglobal.h"

namespace Core {
class Context;

class Id
{
public:
    Id(const char *name) : m_name(name) {}

private:
    const char *m_name;
};

class Context
{
public:
    Context() = default;
    explicit Context(Id c1) : m_first(c1) {}
    Context(Id c1, Id c2) : m_first(c1) { (void)c2; }

private:
    Id m_first = Id(nullptr);
};

void addContext(Id id);
} // namespace Core

namespace Utils {
class Key
{
public:
    Key(const char *name) : m_name(name) {}

private:
    const char *m_name;
};
} // namespace Utils

namespace Core {
using Key = Utils::Key;
typedef Utils::Key OldKey;

void setKey(Key key);
void setOldKey(const OldKey &key);
} // namespace Core

class Editor : public QObject
{
public:
    explicit Editor(const Core::Context &context);
    void setContext(const Core::Context &context);
};

void open(Editor *editor)
{
    QString title = "title";
    Core::Context single("single");
    editor->setContext(Core::Context("one"));
    editor->setContext(Core::Context("first", "second"));
    new Editor(Core::Context("editor"));
    Core::addContext("added");
    Core::setKey("key");
    Core::setOldKey("old key");
}

using namespace Core;

void global()
{
    Context local("local");
    (void)Context("temporary");
    addContext("plain");
    const auto addNamed = [](const char *name, Id id) { (void)name; (void)id; };
    addNamed("lambda", "id");
    const auto addTitle = [](const QString &title) { (void)title; };
    addTitle("title");
}
