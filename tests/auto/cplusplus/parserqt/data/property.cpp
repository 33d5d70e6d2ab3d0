// Spells properties with keyword names, a pointer type, private data and valued attributes, then a
// Q_PROPERTY without parentheses before a member.
class Item : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(int default READ def)
    Q_PROPERTY(bool delete READ isDeleted CONSTANT)
    Q_PROPERTY(const QList<int> *values MEMBER m_values REVISION 2 DESIGNABLE isDesignable())
    Q_PRIVATE_PROPERTY(d_func(), int x READ x)
    Q_PRIVATE_PROPERTY(Item::d, QSize size READ size USER true)
    Q_PROPERTY
    int after;
};
