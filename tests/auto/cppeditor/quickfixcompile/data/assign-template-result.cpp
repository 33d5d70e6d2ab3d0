// kinds: AssignToLocalVariable
// Assign to Local Variable once declared the variable with a template's
// return type as written, its parameters unresolved
// ("std::enable_if<_Tp1, Connection>::type localConnectTo = ..."), and
// with the type of an overload that was not the one called.
#include <type_traits>

struct Connection
{
    int id = 0;
};

template<class F>
typename std::enable_if<sizeof(F) != 0, Connection>::type connectTo(F f)
{
    Connection connection;
    connection.id = int(sizeof(f));
    return connection;
}

struct Menu
{
    void add(Connection *connection) { connection->id = 1; }
    Connection *add(int id);
};

int twice(int x)
{
    return 2 * x;
}

void run(int x)
{
    Menu menu;
    Connection connection;
    menu.add(&connection);
    connectTo(x);
    twice(x);
}
