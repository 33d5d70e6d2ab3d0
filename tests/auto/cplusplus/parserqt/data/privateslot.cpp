// Declares private slots reached through a call or a name.
class View : public QWidget
{
    Q_OBJECT
    Q_PRIVATE_SLOT(d_func(), void _q_update())
    Q_PRIVATE_SLOT(d, void f())
    Q_PRIVATE_SLOT(d_func(), void _q_moved(const QPoint &, int))
};
