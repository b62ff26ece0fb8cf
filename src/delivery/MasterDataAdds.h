#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DataModule;

// A business partner a note names: as customer (收货 details) or as carrier.
struct PartnerInfo {
    QString name;
    QString address;
    QString phone;
    QString contact;
    bool customer = false;
    bool carrier = false;
};

// The master records a note's save adds on the way: a handler, customer, carrier or product the
// note names that does not exist yet. Their inserts run in the note's own transaction, so a
// refused save leaves none of them behind; once it is committed, publish() tells the open lists.
// Each new record's id comes from the serial-key generator, which never repeats within a run.
class MasterDataAdds final {
public:
    void addEmployee(const QString &name);
    // A partner named twice (customer and carrier) is added once, with both flags.
    void addPartner(const PartnerInfo &partner);
    // Each product (name and model) once, however many lines name it.
    void addProduct(const QString &name, const QString &model, const QString &unit);

    bool isEmpty() const { return m_employees.isEmpty() && m_partners.isEmpty() && m_products.isEmpty(); }
    int productCount() const { return int(m_products.size()); }
    // The inserts, in the order employees, partners, products.
    QStringList statements() const;
    // After the commit: one command 1134 per new record (param1 the table), carrying the record as
    // its list shows it.
    void publish(DataModule &dm, qintptr senderHandle) const;

private:
    struct Product {
        QString id, name, model, unit;
    };
    struct Employee {
        QString id, name;
    };
    struct Partner {
        QString id;
        PartnerInfo info;
    };
    QList<Employee> m_employees;
    QList<Partner> m_partners;
    QList<Product> m_products;
};
