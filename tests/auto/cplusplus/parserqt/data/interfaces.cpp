// Names interfaces plainly, with one constraint and with a chain.
class Plugin : public QObject, public A, public C
{
    Q_OBJECT
    Q_INTERFACES(A B:C)
    Q_INTERFACES(ns::Factory:ns::Base:Root)
};
