/*
 * Passes on only the program's name; Run's result becomes the exit status.
 */
#include "Ravelpin.h"

int main(int, char** argv)
{
    ravelpin::Ravelpin application(argv[0]);
    return application.Run();
}
