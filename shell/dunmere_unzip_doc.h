#pragma once

// The document of the single-document template. The archive's state lives in the view, so the
// document holds, stores and loads nothing.

#include "framework/document.h"

class CDunmereUnzipDoc : public framework::CDocument {
  public:
    CDunmereUnzipDoc() = default;
    ~CDunmereUnzipDoc() override;

    bool OnNewDocument() override;
    void Serialize(framework::CArchive& archive) override;
};
