/*
 * Adds a taxpayer-number check to the manufacturer's posting and copies manufacturers between
 * companies. A copy first compares the two companies' parameter rows, then collects the codes,
 * then handles each code in a transaction of its own. The source is the company current at the
 * call.
 */
#include "MDmFab.h"
#include "MDParametros.h"
#include "MDdmTransp.h"
#include "MDuMensagens.h"
#include "MDuTrataErro.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"

TdmMDFab* dmMDFab = nullptr;

TdmMDFab::TdmMDFab(QObject* Owner) : TdmFab(Owner)
{
  SetName(QStringLiteral("dmMDFab"));
  dmMDFab = this;
  // The inherited handler is kept by value before it is replaced, and runs first; if it raises,
  // the check after it isn't reached.
  const auto base = TFab->BeforePost;
  TFab->BeforePost = [base](TDataSet* D) {
    if (base)
      base(D);
    ConfereCGCPais(D);
  };
}

TdmMDFab::~TdmMDFab()
{
  if (dmMDFab == this)
    dmMDFab = nullptr;
}

int TdmMDFab::CopiaFabricantes(int Para, bool Todos, bool Sobrescreve)
{
  Abre();
  const int de = CurrentCodColigada();
  {
    const QString colunas = QStringLiteral(
        "MASCFABRIC, MASCTABESTOQUE1, MASCTABESTOQUE2, MASCTABESTOQUE3, "
        "MASCTABESTOQUE4, MASCTABESTOQUE5, USATABESTFABRIC");
    auto origem = OpenSQLQuery(QStringLiteral("SELECT %1 FROM zPAR WHERE CODCOLIGADA = :1").arg(colunas), {de});
    auto destino = OpenSQLQuery(QStringLiteral("SELECT %1 FROM zPAR WHERE CODCOLIGADA = :1").arg(colunas), {Para});
    // A company without a parameter row counts as different, so the copy is refused.
    bool iguais = !origem->Eof() && !destino->Eof();
    for (int i = 0; iguais && i < 6; ++i)
      iguais = origem->Fields(i)->AsString() == destino->Fields(i)->AsString();
    // The seventh column is compared one way: 1 in the source demands 1 in the target, but 0 in
    // the source accepts 1 there.
    if (iguais && origem->Fields(6)->AsInteger() == 1)
      iguais = destino->Fields(6)->AsInteger() == 1;
    if (!iguais)
      throw Exception(QStringLiteral("Impossível copiar fabricante entre as coligadas %1 e %2.\r\nParâmetros do "
                                     "Fabricante e Máscara das Tabelas de Classificação devem ser iguais nas "
                                     "coligadas.")
                          .arg(de)
                          .arg(Para));
  }
  QStringList codigos;
  if (Todos)
    ForEachSQLRecord(QStringLiteral("SELECT CODFAB FROM TFAB WHERE CODCOLIGADA = :1 ORDER BY CODFAB"), {de},
                     [&](TDataSet* D) { codigos << D->Fields(0)->AsString(); });
  else if (!TFab->IsEmpty())
    codigos << TFab->FieldByName(QStringLiteral("CODFAB"))->AsString();
  TDatabase* db = TFab->Database();
  int falhas = 0;
  for (const QString& c : codigos) {
    QStringList tabelas;
    {
      auto r = OpenSQLQuery(QStringLiteral("SELECT CODTB1FAT, CODTB2FAT, CODTB3FAT, CODTB4FAT, CODTB5FAT FROM TFAB "
                                           "WHERE CODCOLIGADA = :1 AND CODFAB = :2"),
                            {de, c});
      for (int n = 0; !r->Eof() && n < 5; ++n)
        tabelas << r->Fields(n)->AsString();
    }
    db->StartTransaction();
    try {
      // Position decides the table: index 2 is CODTB3FAT, copied in TTB3. The values go before the
      // manufacturer that names them, and blank ones are skipped.
      for (int n = 0; n < tabelas.size(); ++n)
        if (!tabelas.at(n).trimmed().isEmpty())
          CopiaRegistroColigada(db, QStringLiteral("TTB%1").arg(n + 1), QStringLiteral("CODTB%1FAT").arg(n + 1),
                                tabelas.at(n), de, Para, Sobrescreve);
      CopiaRegistroColigada(db, QStringLiteral("TFAB"), QStringLiteral("CODFAB"), c, de, Para, Sobrescreve);
      db->Commit();
    } catch (const EDatabaseError& e) {
      if (db->InTransaction())
        db->Rollback();
      ++falhas;
      // TrataErroCopia may raise an exception of its own; catching it here lets the next code go
      // on.
      try {
        TrataErroCopia(c, e.Message(), QStringLiteral("TFAB"));
      } catch (const Exception& t) {
        MensagemErroComOriginal(QStringLiteral("Erro na cópia de fabricante."), t);
      }
    }
  }
  return falhas;
}
