// Copy of customers/suppliers with their details into another company of the group.
#include "PEmCfoExt.h"
#include "PEuErroBanco.h"
#include "PEuFormatos.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSError.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <functional>
#include <memory>

namespace {

const QString kCopiaQuebra = QStringLiteral("\r\n");

TField* CopiaCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// A company column of the copied row: the source's company becomes the target, shared (0)
// and empty stay as they are.
QVariant CopiaColigada(TDataSet* D, const char* Nome, int Coligada)
{
  // With target 5, a source company of 2 becomes 5, 0 stays 0 and an empty column stays empty, so
  // a reference to a shared record still points to it after the copy.
  TField* f = CopiaCampo(D, Nome);
  if (f->IsNull())
    return QVariant();
  return f->AsInteger() == 0 ? 0 : Coligada;
}

// The queries join names from other tables: each data field gets the table column it reads,
// so that a copier writes only the columns of its own table. Put back on destruction.
class TCopiaOrigens {
public:
  explicit TCopiaOrigens(TDatabase* Db) : FDb(Db) {}
  ~TCopiaOrigens()
  {
    // The tracked pointers turn null when a dataset destroys its fields, so only fields that still
    // exist are reset.
    for (const QPointer<TField>& f : FNomeados)
      if (f)
        f->Origin.clear();
  }
  // A copy would hold the same list, and its destructor would clear the origins while the first
  // object still needs them.
  TCopiaOrigens(const TCopiaOrigens&) = delete;
  TCopiaOrigens& operator=(const TCopiaOrigens&) = delete;

  void Nomeia(TDataSet* D)
  {
    for (TField* f : *D->Fields()) {
      // A field that already carries an origin is left alone and not remembered, so the destructor
      // clears only what was set here. This also makes a second call on the same dataset harmless.
      if (f->FieldKind != fkData || !f->Origin.trimmed().isEmpty())
        continue;
      const TFieldDef* def = D->FieldDefs()->Find(f->FieldName);
      TColumnOrigin origem = def ? def->Origin : TColumnOrigin();
      if (origem.IsEmpty() || !FDb->NameOrigin(origem))
        continue;
      f->Origin = origem.Table + u'.' + origem.Column;
      FNomeados << f;
    }
  }

private:
  TDatabase* FDb;
  QList<QPointer<TField>> FNomeados;
};

// Runs Copia on every row of an open detail, its filter off and its controls disabled
// meanwhile; its filter and row are put back afterwards.
void CopiaLinhas(TDataSet* D, const std::function<void()>& Copia)
{
  if (!D || !D->Active())
    return;
  // Filter state and position are taken before anything moves, because switching the filter off
  // and walking the rows changes both.
  const bool filtrado = D->Filtered();
  const TBookmark marca = D->GetBookmark();
  D->DisableControls();
  // The filter returns before the bookmark, so the position is sought in the view the caller had.
  // Controls are enabled last and show only the final state. Both the normal and the failing exit
  // run this.
  const auto volta = [&] {
    D->SetFiltered(filtrado);
    if (!marca.isEmpty() && D->BookmarkValid(marca))
      D->GotoBookmark(marca);
    D->EnableControls();
  };
  try {
    D->SetFiltered(false);
    for (D->First(); !D->Eof(); D->Next())
      Copia();
  } catch (...) {
    volta();
    throw;
  }
  volta();
}

std::unique_ptr<TQXSCopyRecord> NovaCopia(TCopiaOrigens& Origens, TDataSet* D, const char* Chave, const char* Tabela,
                                          TDatabase* Db)
{
  // A detail that was not created or is closed gives a null copier, which the callers test in
  // order to skip that table.
  if (!D || !D->Active())
    return nullptr;
  Origens.Nomeia(D);
  return std::make_unique<TQXSCopyRecord>(D, QString::fromLatin1(Chave), QString::fromLatin1(Tabela), Db);
}

}  // namespace

QString TdmCFOExt::ArquivoLogCopia() { return QxProgramDir() + QStringLiteral("LOGTEXTO.TXT"); }

void TdmCFOExt::CopiaCliFor(int Coligada)
{
  const QString codigo = CopiaCampo(CliFor, "CODCFO")->AsString();
  // Tested before the transaction starts, so this message reaches the caller as it stands, without
  // a rollback or the text added in the handlers below.
  if (CopiaCampo(CliFor, "CODCOLIGADA")->AsInteger() == 0)
    throw Exception(QStringLiteral("Cliente / Fornecedor Global não pode ser copiado entre Coligadas."));
  TDatabase* db = CliFor->Database();
  db->StartTransaction();
  try {
    // Declared inside the try and ahead of the copiers: they are destroyed first, then the field
    // origins are cleared, and only after that does a handler run its rollback.
    TCopiaOrigens origens(db);
    const auto copia = [&](TDataSet* D, const char* Chave, const char* Tabela) {
      return NovaCopia(origens, D, Chave, Tabela, db);
    };
    // a detail row already in the target is kept; the tributes are written over
    const auto mantem = [](TQXSCopyRecord* C, const QString& Campos, const QVariantList& Valores) {
      C->CopyRecord(Campos, Valores, false);
    };
    const QString soColigada = QStringLiteral("CODCOLIGADA");

    const auto cliFor = copia(CliFor, "CODCOLIGADA;CODCFO", "FCFO");
    // The main row is inserted, not merged. CODCFO is not among the replaced fields, so the code
    // stays the same, and a code already present in the target raises the key violation that is
    // explained below. IDCFO takes a new number.
    cliFor->Insert(QStringLiteral("CODCOLIGADA;IDCFO"),
                   {Coligada, QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("IDCFO"), QStringLiteral("F"))});

    if (auto c = copia(CliForCompl, "CODCOLIGADA;CODCFO", "FCFOCOMPL"))
      CopiaLinhas(CliForCompl, [&] { mantem(c.get(), soColigada, {Coligada}); });
    if (auto c = copia(CfoDef, "CODCOLIGADA;CODCOLCFO;CODCFO", "FCFODEF"))
      CopiaLinhas(CfoDef, [&] {
        // The cash account's company goes through CopiaColigada because it may be shared or empty,
        // while the two other company columns take the target directly.
        mantem(c.get(), QStringLiteral("CODCOLIGADA;CODCOLCFO;CODCOLCXA"),
               {Coligada, Coligada, CopiaColigada(CfoDef, "CODCOLCXA", Coligada)});
      });
    if (auto c = copia(Contato, "CODCOLIGADA;CODCFO;IDCONTATO", "FCFOCONTATO"))
      CopiaLinhas(Contato, [&] { mantem(c.get(), soColigada, {Coligada}); });
    if (auto c = copia(ContatoCompl, "CODCOLIGADA;CODCFO;IDCONTATO", "FCFOCONTATOCOMPL"))
      CopiaLinhas(ContatoCompl, [&] { mantem(c.get(), soColigada, {Coligada}); });
    if (auto c = copia(DadosPgto, "CODCOLIGADA;CODCFO;IDPGTO", "FDADOSPGTO"))
      CopiaLinhas(DadosPgto, [&] { mantem(c.get(), soColigada, {Coligada}); });

    // allocations take identifiers of the target company
    const struct {
      TQXSQuery* Conjunto;
      const char* Chave;
      const char* Tabela;
      const char* Id;
    } rateios[] = {{qRatCcu, "CODCOLIGADA;IDCFORATCCU", "FCFORATCCU", "IDCFORATCCU"},
                   {qRatDep, "CODCOLIGADA;IDCFORATDEP", "FCFORATDEP", "IDCFORATDEP"}};
    for (const auto& r : rateios)
      if (auto c = copia(r.Conjunto, r.Chave, r.Tabela)) {
        const QString id = QString::fromLatin1(r.Id);
        CopiaLinhas(r.Conjunto, [&] {
          // The id name fills the middle of the list, giving for instance
          // CODCOLIGADA;IDCFORATCCU;CODCOLCFO. The values must stay in that same order.
          mantem(c.get(), QStringLiteral("CODCOLIGADA;%1;CODCOLCFO").arg(id),
                 {Coligada, QXSAutoInc()->NextValueFor(Coligada, QStringLiteral("F"), id), Coligada});
        });
      }

    // each accounting link gets a new identifier, and its account allocations follow it
    auto rateio = copia(CfoRateio, "IDCFOCONT;CODCONTAGER;CODCOLIGADA;CODCOLCONTAGER", "FCFORAT");
    // One allocation copier serves the four link datasets. It is null when CfoRateio is not open,
    // and the links are then copied without allocations.
    for (TQXSQuery* q : {CfoContDebCli, CfoContCredCli, CfoContDebFor, CfoContCredFor}) {
      auto c = copia(q, "IDCFOCONT;CODCOLCFO", "FCFOCONT");
      if (!c)
        continue;
      CopiaLinhas(q, [&] {
        // Drawn once per link and used again for its allocations: if link 40 receives 95, the
        // allocations found under 40 are written with 95.
        const int id = QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("IDCFOCONT"), QStringLiteral("F"));
        mantem(c.get(), QStringLiteral("CODCOLIGADA;IDCFOCONT;CODCOLCFO;CODCOLCONTA"),
               {Coligada, id, Coligada, CopiaColigada(q, "CODCOLCONTA", Coligada)});
        if (!rateio)
          return;
        // CopiaLinhas would switch the filter off and copy the allocations of every link, so this
        // loop walks the dataset itself and puts the previous filter back after each link.
        const QString filtro = CfoRateio->Filter();
        const bool filtrado = CfoRateio->Filtered();
        const auto volta = [&] {
          CfoRateio->SetFilter(filtro);
          CfoRateio->SetFiltered(filtrado);
        };
        try {
          // The filter uses the source link's own values, not the new identifier. Kind 1, type 2
          // and link 40 give "PAGREC = 1 AND TIPO = 2 AND IDCFOCONT = 40".
          CfoRateio->SetFilter(QStringLiteral("PAGREC = %1 AND TIPO = %2 AND IDCFOCONT = %3")
                                   .arg(CopiaCampo(q, "PAGREC")->AsInteger())
                                   .arg(CopiaCampo(q, "TIPO")->AsInteger())
                                   .arg(CopiaCampo(q, "IDCFOCONT")->AsInteger()));
          CfoRateio->SetFiltered(true);
          CfoRateio->DisableControls();
          try {
            for (CfoRateio->First(); !CfoRateio->Eof(); CfoRateio->Next())
              mantem(rateio.get(), QStringLiteral("CODCOLIGADA;IDCFOCONT;CODCOLCFO;CODCOLCONTA;CODCOLCONTAGER"),
                     {Coligada, id, Coligada, CopiaColigada(CfoRateio, "CODCOLCONTA", Coligada),
                      CopiaColigada(CfoRateio, "CODCOLCONTAGER", Coligada)});
          } catch (...) {
            CfoRateio->EnableControls();
            throw;
          }
          CfoRateio->EnableControls();
        } catch (...) {
          volta();
          throw;
        }
        volta();
      });
    }

    if (auto c = copia(qTrbCfo, "CODCOLIGADA;CODCFO;CODCOLCFO;CODTRB", "FTRBCFO"))
      CopiaLinhas(qTrbCfo, [&] { c->CopyRecord(QStringLiteral("CODCOLIGADA;CODCOLCFO"), {Coligada, Coligada}, true); });
    if (auto c = copia(qInscST, "CODCOLIGADA;CODCFO;CODETD", "FCFOINSCST"))
      CopiaLinhas(qInscST, [&] { mantem(c.get(), soColigada, {Coligada}); });
    if (auto c = copia(CliForPT, "CODCOLIGADA;CODCFO", "FCFOPT"))
      CopiaLinhas(CliForPT, [&] { mantem(c.get(), soColigada, {Coligada}); });
    if (auto c = copia(ContatoPT, "CODCOLIGADA;CODCFO", "FCFOCONTATOPT"))
      CopiaLinhas(ContatoPT, [&] { mantem(c.get(), soColigada, {Coligada}); });
    // Reached only when every open detail has been copied; an exception anywhere above undoes the
    // main row as well.
    db->Commit();
  } catch (const EAbort&) {
    // An abort passes on unchanged, so that the loop over all rows can tell it from an ordinary
    // failure and stop.
    if (db->InTransaction())
      db->Rollback();
    throw;
  } catch (const Exception& e) {
    if (db->InTransaction())
      db->Rollback();
    QString tecnica;
    QString causa;
    if (BDEErrorCode(e, tecnica) == DbiErr::KeyViol) {
      causa = QStringLiteral("O código do cliente/fornecedor já está cadastrado.") + kCopiaQuebra + kCopiaQuebra +
              QStringLiteral("Descrição Técnica:") + kCopiaQuebra + e.Message();
    } else {
      // The raw message is the fallback. TraduzErroRestricaoCfo delivers a translation by throwing
      // it, so the inner handler replaces the cause; if it returns normally, the raw text remains.
      causa = e.Message();
      try {
        TraduzErroRestricaoCfo(e.Message(), 211, CliFor);
      } catch (const Exception& t) {
        causa = t.Message();
      }
    }
    throw Exception(QStringLiteral("Não foi possível copiar o Cliente / Fornecedor \"%1\" para a Coligada \"%2\".")
                        .arg(codigo)
                        .arg(Coligada) +
                    kCopiaQuebra + kCopiaQuebra + causa);
  } catch (...) {
    if (db->InTransaction())
      db->Rollback();
    throw;
  }
}

void TdmCFOExt::CopiaCliForColigada(int Coligada, bool Todos)
{
  const TBookmark marca = CliFor->GetBookmark();
  CliFor->DisableControls();
  const auto volta = [&] {
    if (!marca.isEmpty() && CliFor->BookmarkValid(marca))
      CliFor->GotoBookmark(marca);
    CliFor->EnableControls();
  };
  try {
    if (!Todos) {
      // For a single row the failure goes straight to the caller, with no question and no log.
      CopiaCliFor(Coligada);
    } else {
      QString lista = QStringLiteral("Erros na Cópia de Clientes / Fornecedores entre Coligadas") + kCopiaQuebra +
                      kCopiaQuebra + kCopiaQuebra;
      int erros = 0;
      bool semPerguntar = false;
      // Each row has its own transaction, so the rows copied before a failure or a stop remain in
      // the target.
      for (CliFor->First(); !CliFor->Eof(); CliFor->Next()) {
        try {
          CopiaCliFor(Coligada);
        } catch (const EAbort&) {
          // Ends the whole run without writing the error list, unlike answering No to the
          // question.
          throw;
        } catch (const Exception& e) {
          ++erros;
          lista += e.Message() + kCopiaQuebra + QString(132, u'-') + kCopiaQuebra;
          // After "yes to all", later failures are still counted and listed, just not asked about.
          if (semPerguntar)
            continue;
          const int r = MessageDlg(e.Message() + kCopiaQuebra + kCopiaQuebra +
                                       QStringLiteral("Deseja continuar o processamento?"),
                                   mtConfirmation, mbYes | mbNo | mbYesToAll);
          // Any other answer, including closing the dialog, leaves the loop but still goes on to
          // write the list collected so far.
          if (r != mrYes && r != mrYesToAll)
            break;
          semPerguntar = r == mrYesToAll;
        }
      }
      if (erros > 0) {
        lista += kCopiaQuebra + QStringLiteral("Erros encontrados : %1").arg(erros) + kCopiaQuebra;
        const QString arquivo = ArquivoLogCopia();
        QFile f(arquivo);
        // The flush is checked too, because a buffered write can succeed and fail only on reaching
        // the disk. An earlier list is overwritten.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(lista.toUtf8()) < 0 || !f.flush())
          throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(arquivo));
        f.close();
        MostraNoBlocoDeNotas(arquivo);
      }
    }
  } catch (...) {
    volta();
    throw;
  }
  volta();
}
