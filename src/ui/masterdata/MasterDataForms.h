#pragma once

// Registers the master-data windows with the form registry: the lists "ProductList",
// "PartnerList" and "EmployeeList", the record forms "ProductForm", "PartnerForm" and
// "EmployeeForm", and the category chooser "CategoryChooser". Called once at start-up (and by
// tests).
void registerMasterDataForms();
