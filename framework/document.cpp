#include "framework/document.h"

#include "framework/doc_template.h"

namespace framework {

CDocument::~CDocument() = default;

bool CDocument::OnNewDocument() {
    m_pathName.clear();
    return true;
}

bool CDocument::OnOpenDocument(std::u16string_view path) {
    // The documents of this framework hold no file data: loading runs the (empty) serialisation
    // and keeps the path.
    CArchive loading;
    Serialize(loading);
    m_pathName = path;
    return true;
}

void CDocument::Serialize(CArchive& /*archive*/) {}

void CDocument::OnCloseDocument() {
    // The template destroys the frame, then this document: nothing may touch it afterwards.
    if (m_pTemplate != nullptr) {
        m_pTemplate->CloseDocument();
    }
}

}  // namespace framework
