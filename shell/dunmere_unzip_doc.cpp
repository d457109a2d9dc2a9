/*
 * Passes new-document handling to the base class; Serialize ignores its archive.
 */
#include "shell/dunmere_unzip_doc.h"

CDunmereUnzipDoc::~CDunmereUnzipDoc() = default;

bool CDunmereUnzipDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

void CDunmereUnzipDoc::Serialize(framework::CArchive& archive) {
    (void)archive;
}
