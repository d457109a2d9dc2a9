// The code page converter is included first: its lifetime guard builds g_converter before
// theApp below and destroys it after theApp, whatever order the units are linked in.
#include "encoding/code_page_converter.h"

#include "shell/the_app.h"

CDunmereUnzipApp theApp;
