#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TDatabase;
class TDataSet;
class TQXSQuery;

// Reference rows one operation reads again and again (a document type, a party's kind, a
// cash account's currency, the general parameters). While a TLeiturasOperacao lives on this
// thread, the same statement with the same values is read once and served from then on;
// without one every call reads the database. Only for rows the operation does not write:
// the next operation reads again what another station may have changed meanwhile.
class TLeiturasOperacao {
public:
  TLeiturasOperacao();
  ~TLeiturasOperacao();
  TLeiturasOperacao(const TLeiturasOperacao&) = delete;
  TLeiturasOperacao& operator=(const TLeiturasOperacao&) = delete;
  // Whether an operation keeps its reads on this thread now.
  static bool Ativa();
  // Which operation is under way: a new number for each outermost one, 0 without one.
  static quint64 Numero();
  // Moves at each outermost operation's start and whenever a row is kept anew for it (the
  // Guarda* calls below): while it stands, each statement with the same values still gives
  // what it gave.
  static quint64 Marca();
  // Statements read from the database for the operation under way (for tests).
  static int Leituras();
};

// The first row of a statement (on the default connection when no database is given), each
// column as its field gives it (empty when there is none), kept for the operation under way.
QVariantList LinhaDaOperacao(const QString& SQL, const QVariantList& Values, TDatabase* Database = nullptr);
// The first column of that row; Default when there is no row or the value is null.
QVariant ValorDaOperacao(const QString& SQL, const QVariantList& Values, const QVariant& Default = QVariant(),
                         TDatabase* Database = nullptr);

// The first Max rows of a statement read once from the database (on the default connection when
// none is given), each value as the database gives it (a text as text, a number as a number,
// NULL as a null), without a query object or fields; kept for no operation.
QList<QVariantList> SelectSQLRowsDB(TDatabase* Database, const QString& SQL, const QVariantList& Values, int Max);

// Every row of a statement, each as LinhaDaOperacao gives a row, kept for the operation under way.
QList<QVariantList> LinhasDaOperacao(const QString& SQL, const QVariantList& Values, TDatabase* Database = nullptr);

// What LinhaDaOperacao and LinhasDaOperacao would read for SQL with Values, known already from
// a read that asked it together with other things: the operation under way keeps it as read.
// Nothing is kept without an operation.
void GuardaLinhaDaOperacao(const QString& SQL, const QVariantList& Values, const QVariantList& Linha,
                           TDatabase* Database = nullptr);
void GuardaLinhasDaOperacao(const QString& SQL, const QVariantList& Values, const QList<QVariantList>& Linhas,
                            TDatabase* Database = nullptr);

// A first row with its column names, as a "SELECT *" of a reference table gives it.
struct TRegistroOperacao {
  QStringList Nomes;
  QVariantList Valores;
  bool Vazio() const { return Valores.isEmpty(); }
  // Whether the row has the column (any case); an empty row has none.
  bool Tem(const QString& Nome) const;
  // The column's value (null when the row lacks it).
  QVariant Valor(const QString& Nome) const;
};
// LinhaDaOperacao with the column names; kept apart from it for the same operation.
TRegistroOperacao RegistroDaOperacao(const QString& SQL, const QVariantList& Values, TDatabase* Database = nullptr);
// What RegistroDaOperacao would read, known already from a wider read; kept as GuardaLinhaDaOperacao keeps.
void GuardaRegistroDaOperacao(const QString& SQL, const QVariantList& Values, const TRegistroOperacao& Registro,
                              TDatabase* Database = nullptr);

// Of a wider read whose parts each start with a marker column (null when the part's row was not
// found): the Quantas columns after the marker at Coluna, none when it is null; Coluna then
// stands at the next part's marker.
QVariantList ParteDaLeitura(const TDataSet* Leitura, int& Coluna, int Quantas);

// An object made from what the database says of its own tables (a table's column list), kept
// under Chave for the operation under way once Fazer made it; without one, made at every ask.
std::shared_ptr<const void> ObjetoDaOperacao(const QString& Chave,
                                             const std::function<std::shared_ptr<const void>()>& Fazer);

// A read-only query of SQL opened with Values on Database (the default connection when none is
// given), kept between holders by its connection and text with its fields made once, its
// parameters bound afresh; closed when the holder goes. For a statement read again and again
// with other values; what it reads is kept for no operation. While the kept one is open, or when
// Values leave a parameter unbound, the holder has a query of its own.
// The kept query a TConsultaGuardada of SQL on Database opens, closed with Values bound: for a
// read sent ahead (ReadAhead) that the next such holder of the same values takes. Null while a
// holder has it; the caller lets it go before that holder is made.
std::shared_ptr<TQXSQuery> ConsultaGuardadaFechada(const QString& SQL, const QVariantList& Values,
                                                   TDatabase* Database = nullptr);

// How many times a kept query was found by its connection and text rather than as one of the
// last texts asked, with the same text data, on the same connection (for tests).
int ConsultasGuardadasPelaChave();

class TConsultaGuardada {
public:
  TConsultaGuardada(const QString& SQL, const QVariantList& Values, TDatabase* Database = nullptr);
  ~TConsultaGuardada();
  TConsultaGuardada(const TConsultaGuardada&) = delete;
  TConsultaGuardada& operator=(const TConsultaGuardada&) = delete;
  TQXSQuery* get() const { return FConsulta; }
  TQXSQuery* operator->() const { return FConsulta; }

private:
  std::shared_ptr<TQXSQuery> FGuardada;
  std::unique_ptr<TQXSQuery> FPropria;
  TQXSQuery* FConsulta = nullptr;
};
