#pragma once

#include "MasterDataTables.h"

#include <QString>
#include <QStringList>

// One kind of master data - products, partners or employees - as its list, its record form and
// its category commands see it. The three lists are one window class over these three values.
struct MasterDataKind {
    QString listClass;              // registered name of the list ("ProductList")
    QString formClass;              // registered name of the record form ("ProductForm")
    QString listObjectName;         // objectName of the list window
    QString listCaption;            // "商品资料管理"
    QString managementSettingsName; // INI section and layout stem in the main window
    QString selectionSettingsName;  // ... and as a chooser
    MasterDataTables tables;        // its record and category tables and the list's columns
    quint8 categoryAddPermission = 0;
    quint8 categoryChangePermission = 0;
    quint8 addPermission = 0;
    quint8 changePermission = 0;
    quint8 deletePermission = 0;
    quint8 exportPermission = 0;
    QString permissionPrefix; // "商品资料": "当前用户没有“商品资料添加”权限！"
    // Long text columns the account set has indexes for, sorted whole by walking them
    // (PagedList::setIndexedTextSorts).
    QStringList indexedTextSorts;

    static const MasterDataKind &products();
    static const MasterDataKind &partners();
    static const MasterDataKind &employees();
};
