// The built-in pedigree certificates of the form template library: seven single forms
// and the "Copperplate" and "Logo With Fancy Border" families in 4- and 5-generation
// series, each variant's content following the parts of its name (Inbreeding, Reg. No.s,
// Picture, Signature, Watermark). The pictures they name are the program's own files
// beside it (render/sample_pictures.h, the frame styles' corner and border pictures).
#pragma once

class CFormTemplateLibrary;

// The image index of a pedigree certificate.
const int CERTIFICATE_IMAGE_INDEX = 41;
// How many certificates the library holds.
const int CERTIFICATE_FORM_COUNT = 79;

// Appends every certificate, in the library's order, as a document form (kind 0).
void AddCertificateForms(CFormTemplateLibrary& library);
