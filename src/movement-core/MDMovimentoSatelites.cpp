/*
 * Builds the attachment and revision queries of a movement, then hangs default values, checks and
 * follow-up writes on the events of its satellite datasets. CriaSatelites gives the queries their
 * SQL. LigaSatelites finds datasets by name and wraps their handlers, so the queries must exist
 * before it runs. The handlers do their work later, when a row is inserted, posted or changed, and
 * read the header and item rows current at that moment. LigaSatelites ends by handing over to
 * LigaSatelitesServico, whose steps wrap the ones set here.
 */
#include "MDDadosApp.h"
#include "MDLookup.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "PEuDatas.h"
#include "PEuFormatos.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QDateTime>

namespace {

QVariant SatValor(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->Value(); }

// The result of FieldByName is used without a test, so this suits columns the dataset is sure to
// have. Where a column may be absent, SatPadrao is the one to use.
void SatAtribui(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  D->FieldByName(QLatin1String(Campo))->SetValue(Valor);
}

// A default of a column the dataset may not read.
void SatPadrao(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  if (TField* f = D->FindField(QLatin1String(Campo)))
    f->SetValue(Valor);
}

// Adds a step after the dataset's own handler.
void SatDepois(TDataSetNotifyEvent& Evento, TDataSetNotifyEvent Passo)
{
  // The init capture copies the old handler before the assignment replaces it; capturing Evento by
  // reference would make the handler call itself. Steps therefore stack: adding A and then B to a
  // dataset with handler H runs H, A, B.
  Evento = [anterior = Evento, Passo](TDataSet* D) {
    if (anterior)
      anterior(D);
    Passo(D);
  };
}

// A taxpayer number: a company's, a person's or a 12-digit registration.
bool SatDocumentoValido(const QString& Numero)
{
  // Punctuation is dropped first, so "12.345.678/0001-95" and "12345678000195" get the same
  // answer. One accepting validator out of the three is enough.
  QString digitos;
  for (const QChar c : Numero)
    if (c.isDigit())
      digitos += c;
  return ValidaCNPJ(digitos) || ValidaCPF(digitos) || ValidaDocumento12(digitos);
}

QString SatUsuario()
{
  // The PlenorbQX object's user wins when that object exists and carries a code; otherwise the
  // application's user is recorded.
  const TPlenorbQX* p = PlenorbQX();
  return p && !p->CodUsuario.isEmpty() ? p->CodUsuario : MdDadosApp()->GetCodUsuario();
}

}  // namespace

// LigaSatelites uses qAnexo, qItmAnexo and qRevisao through their names without testing for null,
// so a renamed query must be renamed there too.
void TdmMovimento::CriaSatelites()
{
  // Both attachment queries read ZANEXOS and are told apart by NSEQITMMOV alone: 0 belongs to the
  // movement itself, a positive number to that item.
  const QString anexo =
      QStringLiteral("SELECT * FROM ZANEXOS WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND ");
  for (auto* q : {Consulta(QStringLiteral("qAnexo"), anexo + QStringLiteral("NSEQITMMOV = 0 ORDER BY ID")),
                  Consulta(QStringLiteral("qItmAnexo"), anexo + QStringLiteral("NSEQITMMOV > 0 ORDER BY ID"))}) {
    auto* u = new TQXSUpdateSQL(q);
    // This one list feeds the SET clause, the insert columns and the parameters. It is split on a
    // comma plus one space, so a new column must keep that separator. For ID the loop yields "ID =
    // :ID" and ":ID".
    const QString colunas = QStringLiteral("CODCOLIGADA, IDMOV, ID, IMAGEM, USUARIO, DATA, DESCRICAO, NSEQITMMOV");
    QStringList sets, marcas;
    for (const QString& c : colunas.split(QStringLiteral(", "))) {
      sets << QStringLiteral("%1 = :%1").arg(c);
      marcas << u':' + c;
    }
    // The OLD_ parameters carry the values the row had before the edit. The SET list also writes
    // the key columns, so a search by the new values would miss a row whose key had changed.
    const QString chave = QStringLiteral(
        "CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND ID = :OLD_ID AND "
        "NSEQITMMOV = :OLD_NSEQITMMOV");
    u->ModifySQL = {QStringLiteral("UPDATE ZANEXOS SET %1 WHERE %2").arg(sets.join(QStringLiteral(", ")), chave)};
    u->InsertSQL = {
        QStringLiteral("INSERT INTO ZANEXOS (%1) VALUES (%2)").arg(colunas, marcas.join(QStringLiteral(", ")))};
    u->DeleteSQL = {QStringLiteral("DELETE FROM ZANEXOS WHERE %1").arg(chave)};
    q->SetUpdateObject(u);
  }
  auto* revisao = Consulta(QStringLiteral("qRevisao"),
                           QStringLiteral("SELECT * FROM ZMOVREVISAO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = "
                                          ":IDMOV ORDER BY ID"));
  auto* u = new TQXSUpdateSQL(revisao);
  // the database gives the identity of a new revision
  u->InsertSQL = {
      QStringLiteral("INSERT INTO ZMOVREVISAO (CODCOLIGADA, IDMOV, DATAHORA, USUARIO, REVISAO, OBSERVACAO) "
                     "VALUES (:CODCOLIGADA, :IDMOV, :DATAHORA, :USUARIO, :REVISAO, :OBSERVACAO)")};
  // Unlike the attachments, the key columns are left out of SET, so an edit cannot move a revision
  // to another movement.
  u->ModifySQL = {
      QStringLiteral("UPDATE ZMOVREVISAO SET DATAHORA = :DATAHORA, USUARIO = :USUARIO, REVISAO = :REVISAO, "
                     "OBSERVACAO = :OBSERVACAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV "
                     "AND ID = :OLD_ID")};
  u->DeleteSQL = {QStringLiteral(
      "DELETE FROM ZMOVREVISAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND ID = :OLD_ID")};
  revisao->SetUpdateObject(u);
}

// Meant to run once per module: a second call would stack every SatDepois step again, and new rows
// would draw their counters twice.
void TdmMovimento::LigaSatelites()
{
  const auto ds = [this](const char* Nome) { return DataSetPorNome(QLatin1String(Nome)); };
  // Evaluated when a handler fires, not while wiring, so a new row gets the key of the movement
  // current at that time. The handlers copy these lambdas because the locals of this method are
  // gone by then.
  const auto idCab = [this] { return SatValor(TMov(), "IDMOV"); };
  const auto colCab = [this] { return SatValor(TMov(), "CODCOLIGADA"); };
  // The company of the session, as opposed to colCab, which reads it from the header row. Which of
  // the two a dataset uses is decided handler by handler below.
  const auto col = [] { return QVariant(MdDadosApp()->GetCodColigada()); };

  // keys of new rows
  for (const char* n : {"TMovCompl", "TMovDispSeg", "TResumoTrbIt"})
    if (TDataSet* d = ds(n))
      SatDepois(d->OnNewRecord, [=](TDataSet* D) {
        SatAtribui(D, "CODCOLIGADA", col());
        SatAtribui(D, "IDMOV", idCab());
      });
  for (const char* n : {"TItmMovCompl", "TitmmovFiscal"})
    SatDepois(ds(n)->OnNewRecord, [this](TDataSet* D) {
      // The whole key comes from the current item row, so the item dataset must stand on the
      // owning item when the detail row is inserted.
      SatAtribui(D, "CODCOLIGADA", SatValor(TItmMov(), "CODCOLIGADA"));
      SatAtribui(D, "IDMOV", SatValor(TItmMov(), "IDMOV"));
      SatAtribui(D, "NSEQITMMOV", SatValor(TItmMov(), "NSEQITMMOV"));
    });
  SatDepois(ds("TItmLotePrd")->OnNewRecord, [=, this](TDataSet* D) {
    SatAtribui(D, "CODCOLIGADA", col());
    SatAtribui(D, "IDMOV", SatValor(TItmMov(), "IDMOV"));
    SatAtribui(D, "NSEQITMMOV", SatValor(TItmMov(), "NSEQITMMOV"));
    SatAtribui(D, "QUANTIDADE2", 0);
    // ZIDSEQ is looked up with FindField because the batch dataset may lack it; the columns above
    // are required.
    if (TField* f = D->FindField(QStringLiteral("ZIDSEQ")))
      f->SetValue(1);
  });
  SatDepois(ds("TMovFiscal")->OnNewRecord, [](TDataSet* D) { SatAtribui(D, "OPERACAOPRESENCIAL", 0); });
  SatDepois(ds("TNFE")->OnNewRecord, [=](TDataSet* D) {
    SatAtribui(D, "CODCOLIGADA", col());
    SatAtribui(D, "IDMOV", idCab());
  });
  SatDepois(ds("TNFTerceiros")->OnNewRecord, [=](TDataSet* D) {
    SatAtribui(D, "CODCOLIGADA", col());
    SatAtribui(D, "IDMOV", idCab());
    // The identity is drawn as soon as the row is created, so it is already known while the
    // invoice is being filled in.
    SatAtribui(D, "IDNFTERCEIROS", QXSAutoInc()->NextValue(QStringLiteral("IDNFTERCEIROS")));
    // The application's base date at midnight, not the clock; attachments and revisions below take
    // the current time instead.
    SatAtribui(D, "DATAEMISSAO", QDateTime(MdDadosApp()->GetDataBase(), QTime(0, 0)));
    SatAtribui(D, "VALORTOTAL", 0);
  });
  SatDepois(ds("qAnexo")->OnNewRecord, [=](TDataSet* D) {
    SatAtribui(D, "CODCOLIGADA", colCab());
    SatAtribui(D, "IDMOV", idCab());
    SatAtribui(D, "USUARIO", SatUsuario());
    SatAtribui(D, "DATA", QDateTime::currentDateTime());
    // The item attachments draw from this same counter. Both kinds of row land in ZANEXOS, so
    // separate counters could hand out the same ID.
    SatAtribui(D, "ID", QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("GIMAGEM"), QStringLiteral("QX")));
    // Zero matches the filter of qAnexo; with another number the row would disappear from this
    // query at the next opening.
    SatAtribui(D, "NSEQITMMOV", 0);
  });
  SatDepois(ds("qItmAnexo")->OnNewRecord, [=, this](TDataSet* D) {
    SatAtribui(D, "CODCOLIGADA", colCab());
    SatAtribui(D, "IDMOV", SatValor(TItmMov(), "IDMOV"));
    SatAtribui(D, "USUARIO", SatUsuario());
    SatAtribui(D, "DATA", QDateTime::currentDateTime());
    SatAtribui(D, "ID", QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("GIMAGEM"), QStringLiteral("QX")));
    // qItmAnexo reads numbers above zero, so the item must already have its sequence number when
    // an attachment is added.
    SatAtribui(D, "NSEQITMMOV", SatValor(TItmMov(), "NSEQITMMOV"));
  });
  SatDepois(ds("qRevisao")->OnNewRecord, [=](TDataSet* D) {
    // No ID is set here, in line with the insert statement of qRevisao, which does not send one.
    SatAtribui(D, "IDMOV", idCab());
    SatAtribui(D, "CODCOLIGADA", colCab());
    SatAtribui(D, "USUARIO", SatUsuario());
    SatAtribui(D, "DATAHORA", QDateTime::currentDateTime());
  });
  SatDepois(ds("qCaixaLote")->OnNewRecord, [=, this](TDataSet* D) {
    SatAtribui(D, "IDMOV", idCab());
    SatAtribui(D, "NSEQITMMOV", SatValor(TItmMov(), "NSEQITMMOV"));
    SatAtribui(D, "CODCOLIGADA", col());
  });

  for (const char* n : {"TMovNormaReferenciada", "TComponenteCarga"})
    SatDepois(ds(n)->OnNewRecord, [=](TDataSet* D) {
      // From here on most defaults go through SatPadrao, so a dataset whose query does not read
      // one of these columns still accepts new rows.
      SatPadrao(D, "CODCOLIGADA", col());
      SatPadrao(D, "IDMOV", idCab());
    });
  SatDepois(ds("TItmNumSerie")->OnNewRecord, [=, this](TDataSet* D) {
    SatPadrao(D, "CODCOLIGADA", col());
    SatPadrao(D, "IDPRD", SatValor(TItmMov(), "IDPRD"));
    SatPadrao(D, "IDMOV", SatValor(TItmMov(), "IDMOV"));
    SatPadrao(D, "NSEQITMMOV", SatValor(TItmMov(), "NSEQITMMOV"));
    SatPadrao(D, "PENDENTE", 0);
  });
  SatDepois(ds("TCTRCMOV")->OnNewRecord, [=](TDataSet* D) {
    SatPadrao(D, "CODCOLIGADA", col());
    SatPadrao(D, "IDMOV", idCab());
    SatPadrao(D, "QUANTIDADERATEADAS", 0);
    SatPadrao(D, "VALORRATEADO", 0);
  });
  SatDepois(ds("TCTRCInfEntrada")->OnNewRecord, [=](TDataSet* D) {
    SatPadrao(D, "CODCOLIGADA", col());
    // In this dataset the current movement goes to IDMOVNF, not to IDMOV.
    SatPadrao(D, "IDMOVNF", idCab());
  });
  SatDepois(ds("qRelMovDevolucao")->OnNewRecord, [=](TDataSet* D) {
    // The current movement is stored as the origin side of the relation; the other side is not
    // filled here.
    SatPadrao(D, "CODCOLORIGEM", col());
    SatPadrao(D, "IDMOVORIGEM", idCab());
    SatPadrao(D, "TIPORELAC", QStringLiteral("V"));
  });
  SatDepois(ds("qNfeCampoLivre")->OnNewRecord, [=, this](TDataSet* D) {
    SatPadrao(D, "CODCOLIGADA", colCab());
    SatPadrao(D, "IDMOV", idCab());
    SatPadrao(D, "IDITEM", SatValor(TItmMov(), "NSEQITMMOV"));
    SatPadrao(D, "VALORCAMPO", QStringLiteral("nProtNFeOrigem"));
    SatPadrao(D, "IDCAMPO", 1);
  });

  // accounting lines: a new line is an active one of its dataset's side
  for (const auto& [n, tipo] : {std::pair{"TMovContDeb", 1}, std::pair{"TMovContCred", 2}})
    SatDepois(ds(n)->OnNewRecord, [=](TDataSet* D) {
      SatPadrao(D, "CODCOLIGADA", col());
      SatPadrao(D, "IDMOV", idCab());
      // 1 for TMovContDeb and 2 for TMovContCred, taken from the pair list of the loop.
      SatPadrao(D, "TIPO", tipo);
      SatPadrao(D, "ATIVO", 1);
    });
  for (const char* n : {"TMovContDeb", "TMovContCred"})
    SatDepois(ds(n)->BeforePost, [](TDataSet* D) {
      // An exception in BeforePost stops the post and leaves the row in edit. A line without a
      // cost centre passes, and so does a value of exactly zero; -0.01 is refused.
      const QString ccusto = D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
      if (!ccusto.isEmpty() && !CentroCustoPermiteLancamento(ccusto))
        throw Exception(QStringLiteral("Centro de Custo selecionado não permite lançamentos!"));
      if (D->FieldByName(QStringLiteral("VALOR"))->AsCurrency() < Currency())
        throw Exception(QStringLiteral("Valor do lançamento contábil não pode ser menor do que zero."));
    });

  // fiscal data of the header: export and import fields by the nature's first digit
  SatDepois(ds("TMovFiscal")->BeforePost, [this](TDataSet* D) {
    // Read again at every post, because the header's nature may have changed since the fiscal row
    // was last stored.
    const QString natureza =
        ExecSQLValor(QStringLiteral("SELECT CODNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND IDNAT = :2"),
                     {MdDadosApp()->GetCodColigada(), SatValor(TMov(), "IDNAT")}, QString())
            .toString();
    // Without a nature the null character matches neither digit below, so both the export and the
    // import fields are cleared.
    const QChar digito = natureza.isEmpty() ? QChar() : natureza.at(0);
    // Columns the dataset does not read are skipped, so the lists may name more than the query
    // returns.
    const auto limpa = [D](std::initializer_list<const char*> Campos) {
      for (const char* c : Campos)
        if (TField* f = D->FindField(QLatin1String(c)))
          f->Clear();
    };
    const auto exportacao = {"DECLARACAOEXPORTACAO", "DATADE", "NATUREZAEXPORTACAO",
                             "CONHECIMENTOEMBARQUE", "DATACE", "TIPOCE",
                             "DATAAVERBACAO"};
    // A code such as 3.102 keeps the import fields and loses the export ones. 7.101 does the
    // reverse, and 5.102 loses both groups. The early return is what spares the import fields from
    // the last call.
    if (digito == u'3') {
      limpa(exportacao);
      return;
    }
    if (digito != u'7')
      limpa(exportacao);
    limpa({"DECLARACAOIMPORTACAO", "DATADI"});
  });

  // invoices of other parties and transport: taxpayer numbers
  SatDepois(ds("TNFTerceiros")->BeforePost, [](TDataSet* D) {
    // The formatted text is written back before the check. SatDocumentoValido looks at digits
    // alone, so the punctuation added here cannot change its answer. There is no exemption for an
    // empty number, unlike in the transport fields.
    TField* f = D->FieldByName(QStringLiteral("CNPJCPFCEI"));
    QString formatado;
    FormataCgcCpf(f->AsString(), formatado);
    f->SetAsString(formatado);
    if (!SatDocumentoValido(formatado))
      throw Exception(QStringLiteral("CGC/CEI/CPF inválido."));
  });
  TDataSet* transp = ds("TMovTransp");
  // Puts a check on one field of the transport dataset. It runs from AfterOpen because the field
  // objects may be made anew at an opening, which would lose a handler set earlier.
  const auto validaDocumento = [transp](const char* Campo, const QString& Mensagem) {
    TField* f = transp->FindField(QLatin1String(Campo));
    if (!f)
      return;
    // an empty number is no number to check
    f->OnValidate = [Mensagem](TField* Campo) {
      if (!Campo->AsString().trimmed().isEmpty() && !SatDocumentoValido(Campo->AsString()))
        throw Exception(Mensagem);
    };
  };
  const TDataSetNotifyEvent transpAberto = transp->AfterOpen;
  // Chained by hand, with the same effect as SatDepois: the former handler runs first, then the
  // two checks are attached.
  transp->AfterOpen = [=](TDataSet* D) {
    if (transpAberto)
      transpAberto(D);
    validaDocumento("CNPJCPFCOLETA", QStringLiteral("CGC/CPF de Coleta inválido."));
    validaDocumento("CNPJCPFENTREGA", QStringLiteral("CGC/CPF de Entrega inválido."));
  };

  // payments: a due date on a day that is not a working day may move to the next one
  TDataSet* pagamento = ds("TPagamento");
  const TDataSetNotifyEvent pagamentoAberto = pagamento->AfterOpen;
  pagamento->AfterOpen = [pagamentoAberto](TDataSet* D) {
    if (pagamentoAberto)
      pagamentoAberto(D);
    TField* vencimento = D->FindField(QStringLiteral("DATAVENCIMENTO"));
    if (!vencimento)
      return;
    vencimento->OnChange = [](TField* Campo) {
      const TDataSet* d = Campo->DataSet();
      // Clearing the date, or a change while the row is not being edited or inserted, asks the
      // user nothing.
      if (Campo->IsNull() || (d->State() != dsEdit && d->State() != dsInsert))
        return;
      const QDate data = Campo->AsDateTime().date();
      QString motivo;
      // AjustaDiaUtil also fills motivo, the reason that goes into the question.
      const QDate util = AjustaDiaUtil(1, ParametrosPecuno()->CodCalendOficial, motivo, data);
      // No question when the calendar gives no usable date or the day is already a working day.
      // Should the assignment below raise the change event again, the moved date stops here.
      if (!util.isValid() || util == data)
        return;
      const QString formato = QStringLiteral("dd/MM/yyyy");
      // For a due date on Saturday the 5th the proposal could be Monday the 7th; any answer but
      // yes keeps the date typed.
      if (MessageDlg(QStringLiteral("O dia  \"%1\"  é %2. Deseja alterar a data de previsão para  \"%3\" ?")
                         .arg(data.toString(formato), motivo, util.toString(formato)),
                     mtConfirmation, mbYes | mbNo) == mrYes)
        Campo->SetAsDateTime(QDateTime(util, QTime(0, 0)));
    };
  };

  // revisions are written at once, outside the movement's save
  TDataSet* revisao = ds("qRevisao");
  // Shared by post, delete and cancel. The test keeps a cancel with nothing waiting from rereading
  // the query.
  const TDataSetNotifyEvent grava = [](TDataSet* D) {
    if (!D->UpdatesPending())
      return;
    // The order matters: the write comes first, then the cached changes are dropped, then the rows
    // are reread. If the write fails, the exception skips the other two steps and the changes stay
    // pending.
    D->ApplyUpdates();
    D->CommitUpdates();
    // a new revision takes its identity from the database
    D->Refresh();
  };
  SatDepois(revisao->AfterPost, grava);
  SatDepois(revisao->AfterDelete, grava);
  SatDepois(revisao->AfterCancel, grava);
  // Last on purpose: the steps it adds with SsvAntes then run ahead of everything set above, and
  // those added with SsvDepois run after it.
  LigaSatelitesServico();
}
