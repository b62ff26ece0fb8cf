/*
 * Maps each master-data window's class name to a factory in FormRegistry, so callers can build a
 * list, a record form or the category chooser by name under a given parent.
 */
#include "MasterDataForms.h"

#include "CategoryChooser.h"
#include "EmployeeForm.h"
#include "FormRegistry.h"
#include "MasterDataList.h"
#include "PartnerForm.h"
#include "ProductForm.h"

void registerMasterDataForms() {
    // All three lists are one MasterDataList class; each factory captures a pointer to its kind's
    // function-local static, which stays valid for the rest of the program once built.
    for (const MasterDataKind *kind :
         {&MasterDataKind::products(), &MasterDataKind::partners(), &MasterDataKind::employees()})
        FormRegistry::add(kind->listClass,
                          [kind](QWidget *parent) { return new MasterDataList(*kind, parent); });
    FormRegistry::add(QStringLiteral("ProductForm"), [](QWidget *parent) { return new ProductForm(parent); });
    FormRegistry::add(QStringLiteral("PartnerForm"), [](QWidget *parent) { return new PartnerForm(parent); });
    FormRegistry::add(QStringLiteral("EmployeeForm"),
                      [](QWidget *parent) { return new EmployeeForm(parent); });
    FormRegistry::add(QStringLiteral("CategoryChooser"),
                      [](QWidget *parent) { return new CategoryChooser(parent); });
}
