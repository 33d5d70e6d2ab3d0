// kinds: WrapStringLiteral TranslateStringLiteral
// Wrapping or translating a string literal once made a QString where a
// container of char pointers, or an aggregate in one, takes the element.
#include "qglobal.h"

#include <initializer_list>
#include <vector>

template <typename T>
class List
{
public:
    List() = default;
    List(std::initializer_list<T> items) : m_items(items) {}
    void append(const T &item) { m_items.push_back(item); }
    int size() const { return int(m_items.size()); }

private:
    std::vector<T> m_items;
};

struct Menu
{
    const char *id;
    List<const char *> groups;
};

struct Page
{
    QString title;
    List<QString> lines;
};

using Ids = List<const char *>;

class Panel : public QObject
{
public:
    int menus() const;
    int pages() const;
};

int Panel::menus() const
{
    const List<Menu> menus = {
        {"menu.file", {"group.open", "group.save"}},
        {"menu.edit", {"group.undo"}},
    };
    Ids ids = {"first", "second"};
    ids.append("third");
    List<const char *> *more = &ids;
    more->append("fourth");
    std::vector<const char *> names = {"one", "two"};
    return menus.size() + ids.size() + int(names.size());
}

int Panel::pages() const
{
    const List<Page> pages = {{"title", {"line one", "line two"}}};
    List<QString> lines = {"a line"};
    lines.append("another line");
    return pages.size() + lines.size();
}
