// Uses SIGNAL and SLOT as call arguments and as initializer.
void Window::setUp()
{
    connect(a, SIGNAL(clicked(bool)), b, SLOT(toggle()));
    QObject::disconnect(this, SIGNAL(valueChanged(const QString &, int)), 0, 0);
    const char *slot = SLOT(done());
}
