#pragma once

// The program's one application object.

#include "shell/dunmere_unzip_app.h"

extern CDunmereUnzipApp theApp;
