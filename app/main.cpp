/*
 * Parses the command line and, if that succeeds, hands over to App::Run.
 */
#include "app/AppOptions.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    App::AppOptions options;
    int rc = App::ParseOptions(argc, argv, options);
    if (rc == -1) return 0;  // --help
    if (rc != 0) return rc;
    return App::Run(options);
}
