#include "cpphoverhandler.h"
