/*
 * Checks a movement type against its business rules and then stores it. Commit drives the work: it
 * adjusts a dependent column, runs Consiste and ConsisteIntegracaoSanio, and calls Salva only when
 * both return normally. The checks read columns through small helpers that search the open
 * datasets by column name and turn null or absent values into empty text or 0. A failed rule
 * throws an Exception carrying the Portuguese text, which leaves Commit before Salva. Both check
 * methods expect a non-null data module, which Commit tests before calling them.
 */
#include "MDdTipoMov.h"
#include "MDdmTipoMov.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

namespace {

// A column of the type's three rows, by its name alone.
TField* TmvFormCampo(const TdmTipoMov* Dm, const char* Coluna)
{
  // Order matters: the first open dataset that has the column wins, so a name present in several
  // of them, such as a shared key, is taken from TTMV while that is open.
  for (TDataSet* d :
       {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
    if (d->Active())
      if (TField* f = d->FindField(QLatin1String(Coluna)))
        return f;
  // Null means that no open dataset has the column, so callers must test the result or already
  // know that the column was found.
  return nullptr;
}

QString TmvFormTexto(const TdmTipoMov* Dm, const char* Coluna)
{
  // Absent column, null and blanks all end as empty text, so a rule cannot tell them apart.
  // Trimming lets a padded "M " compare equal to "M".
  const TField* f = TmvFormCampo(Dm, Coluna);
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Text that is not a whole number yields 0, so a flag that was never filled in counts as switched
// off.
int TmvFormInteiro(const TdmTipoMov* Dm, const char* Coluna) { return TmvFormTexto(Dm, Coluna).toInt(); }

double TmvFormNumero(const TdmTipoMov* Dm, const char* Coluna) { return TmvFormTexto(Dm, Coluna).toDouble(); }

// Mensagem must be UTF-8 because the texts hold accented letters. The function never returns, so
// the first broken rule hides the later ones.
[[noreturn]] void TmvFormRecusa(const char* Mensagem) { throw Exception(QString::fromUtf8(Mensagem)); }

}  // namespace

void TfdTipoMov::Consiste()
{
  TdmTipoMov* dm = dmTipoMov();
  const QString cod = CodigoTipo();
  // maximum of items
  if (TmvFormTexto(dm, "TIPOIDENTIFIC") == u"A" && TmvFormInteiro(dm, "CONSISTIRMAXPRODESERV") == 1 &&
      TmvFormInteiro(dm, "NUMEROMAXIMOIT") != TmvFormInteiro(dm, "NUMEROMAXIMOITPRODUTO"))
    TmvFormRecusa("Quantidade máxima de itens difere da soma da \rquantidade máxima por produtos e serviços.");
  // reason of the reference copy
  if (TmvFormInteiro(dm, "USARCOPIA") == 1) {
    // By the messages below, 4 is a purchase return and 5 a sales return. With code "1.2.01"
    // motive 4 is refused and 5 passes; with "2.1.01" it is the reverse; codes starting with 3
    // accept neither.
    const int motivo = TmvFormInteiro(dm, "IDMOTIVOREF");
    if (motivo == 4 && cod.startsWith(u'1'))
      TmvFormRecusa("Motivo de Referência escolhido deverá ser Devolução de Venda.");
    if (motivo == 5 && cod.startsWith(u'2'))
      TmvFormRecusa("Motivo de Referência escolhido deverá ser Devolução de Compra.");
    if ((motivo == 4 || motivo == 5) && cod.startsWith(u'3'))
      TmvFormRecusa("Motivo de Referência escolhido não poderá estar relacionado a Devolução.");
  }
  // specific billing selection
  const int opcao = TmvFormInteiro(dm, "GERAMOVAUTOPED");
  // Only options 3 and 4 depend on the selection list; with other values an empty list is
  // accepted.
  if ((opcao == 3 || opcao == 4) && dm->QtdeFaturamento() == 0)
    TmvFormRecusa("É necessário escolher pelo menos um movimento para seleção específica.");
  // default department
  const bool deptoCab =
      TmvFormInteiro(dm, "EDICAODEPARTAMENTO") == 1 && !TmvFormTexto(dm, "CODDEPTODEFAULTMOV").isEmpty();
  const bool deptoItem =
      TmvFormInteiro(dm, "EDICAODEPARTAMENTOIT") == 1 && !TmvFormTexto(dm, "CODDEPTODEFAULTITEM").isEmpty();
  // A default department counts only while its own edit flag is 1; a leftover code with the flag
  // at 0 is ignored. An empty EDICAOFILIAL is refused here as well, since it differs from "M".
  if ((deptoCab || deptoItem) && TmvFormTexto(dm, "EDICAOFILIAL") != u"M")
    TmvFormRecusa("O Default de departamento só poderá ser informado se a filial estiver como Mostra");
  // discount released by password
  if (TmvFormInteiro(dm, "EDICAODESCMOV") == 1 && TmvFormInteiro(dm, "LIBERARDESCSENHA") == 1 &&
      !(TmvFormNumero(dm, "DESCMAXIMOMOV") > 0))
    TmvFormRecusa("Desconto máximo obrigatório se parametrizado para liberá-lo através de senha do Supervisor.");
  // commission choice
  if (TmvFormInteiro(dm, "USACOMISSAOPRD") == 1 && TmvFormTexto(dm, "CARREGACOMISSAOPRD").isEmpty())
    TmvFormRecusa("O parâmetro \"Escolha Comissão\" deve ser informado!");
  // EAN unit
  if (TmvFormTexto(dm, "QUALCODIGOIT") != u"4" && TmvFormTexto(dm, "QUALTIPOUNID") == u"B") {
    // The pointer cannot be null here: the condition above has just read "B" from this same
    // column.
    TField* f = TmvFormCampo(dm, "QUALTIPOUNID");
    if (TDataSet* d = f->DataSet(); d->State() != dsEdit && d->State() != dsInsert)
      d->Edit();
    // The unit is emptied before the exception, so the form is left in edit mode with a blank unit
    // and the user has to choose again.
    f->Clear();
    TmvFormRecusa(
        "A Unidade de Medida padrão selecionada só pode ser utilizada se Código do Produto estiver "
        "parametrizado como \"Código Ean\"");
  }
  // freight deduction of a purchase return
  if (TmvFormInteiro(dm, "DEDUZIRVALORCTRCMOV") == 1 &&
      (TmvFormInteiro(dm, "USARCOPIA") != 1 || TmvFormInteiro(dm, "IDMOTIVOREF") != 4))
    TmvFormRecusa(
        "Para utilizar a dedução de Frete de CTRC é necessário que o movimento seja parametrizado  para "
        "utilizar Cópia por Referência e com motivo sendo Devolução de Compra (Motivo de Referência).");
  // destination location of a transfer
  if (cod.startsWith(QStringLiteral("3.1"))) {
    // Nothing chosen and "N" are treated alike: a transfer needs a destination.
    const QString destino = TmvFormTexto(dm, "EDICAOLOCALESTOQUEDESTINO");
    if (destino.isEmpty() || destino == u"N")
      TmvFormRecusa("O Local de destino deverá ser utilizado em movimentos de transferência.");
  }
}

void TfdTipoMov::ConsisteIntegracaoSanio(int Valor)
{
  // 0 means no integration, and an empty column also arrives as 0, so ordinary types leave here
  // without further checks.
  if (Valor < 1 || Valor > 4)
    return;
  TdmTipoMov* dm = dmTipoMov();
  // Expected values are not empty, so a column that is null or absent fails the comparison.
  const auto igual = [dm](const char* Coluna, const char* Esperado) {
    return TmvFormTexto(dm, Coluna) == QLatin1String(Esperado);
  };
  // Unlike igual, this accepts a null column, because null reads as 0.
  const auto zero = [dm](const char* Coluna) { return TmvFormInteiro(dm, Coluna) == 0; };
  const char* const emitente = "Emitente inválido quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const destino = "Destinatário inválido quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const produtos =
      "Apenas produtos podem ser movimentados quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const numeracao = "A numeração não poderá ser edita quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const local = "O local de estoque deverá ser edita quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const custo =
      "Os custos de reposição não poderão ser afetados quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const preco =
      "Atualizar preço na inclusão não pode ser habilitado quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const saldo =
      "O saldo físico 2 ou saldo financeiro incompatível quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const repetido =
      "O movimento não poderá aceitar itens repetidos quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const filial = "A filial deverá ser Edita quando o tipo de movimento é integrado ao QX Sanio.";
  const char* const unidade = "A unidade está compatível quando o tipo de movimento é integrado ao QX Sanio.";
  const auto confere = [](bool Ok, const char* Mensagem) {
    if (!Ok)
      TmvFormRecusa(Mensagem);
  };
  // Value 4 has its own short list and must return here, or the stricter rules for the other
  // values would apply to it too.
  if (Valor == 4) {
    confere(igual("EFEITOSALDOA2", "D"), saldo);
    confere(zero("ITEMREPETIDO"), repetido);
    confere(igual("QUALTIPOUNID", "E"), unidade);
    return;
  }
  // Purchases (1) expect issuer "F"; loans (2) and loan returns (3) expect "E".
  confere(igual("TIPOEMITENTE", Valor == 1 ? "F" : "E"), emitente);
  confere(igual("TIPODESTIN", "E"), destino);
  confere(igual("TIPOIDENTIFIC", "P"), produtos);
  if (Valor == 1) {
    confere(igual("EDICAOLOCALESTOQUE", "E"), local);
    confere(zero("AFETACUSTOREP"), custo);
    confere(zero("AFETACUSTOREPB"), custo);
    confere(igual("EFEITOSALDOA2", "A"), saldo);
    confere(zero("ITEMREPETIDO"), repetido);
    // Consiste demands "M" in this column when a default department is active, so values 1 to 3
    // cannot be combined with such a default.
    confere(igual("EDICAOFILIAL", "E"), filial);
    confere(igual("QUALTIPOUNID", "E"), unidade);
    return;
  }
  // Only 2 and 3 get this far. They share these rules except for EFEITOSALDOA2, where a loan needs
  // "D" and its return "A".
  confere(igual("EDICAONUMEROMOV", "M"), numeracao);
  confere(igual("EDICAOLOCALESTOQUE", "E"), local);
  confere(zero("AFETACUSTOREP"), custo);
  confere(zero("AFETACUSTOREPB"), custo);
  confere(zero("NUMEROPRECOVEND"), preco);
  confere(igual("EFEITOSALDOA2", Valor == 2 ? "D" : "A"), saldo);
  confere(igual("QUALTIPOUNID", "E"), unidade);
  confere(igual("EFEITOSALDOB2", "N"), saldo);
  confere(zero("ITEMREPETIDO"), repetido);
  confere(igual("EDICAOFILIAL", "E"), filial);
}

void TfdTipoMov::Commit()
{
  UpdateRecordIfEditing();
  TdmTipoMov* dm = dmTipoMov();
  if (!dm)
    return;
  // The column is touched only when it is not yet 1, so a row that already agrees is not put into
  // edit mode for nothing.
  if (GeraFinanceiroSempreNaInclusao() && TmvFormInteiro(dm, "FATURAMANUTENCAO") != 1) {
    if (dm->TTMV->State() != dsEdit && dm->TTMV->State() != dsInsert)
      dm->TTMV->Edit();
    dm->TTMV->FieldByName(QStringLiteral("FATURAMANUTENCAO"))->SetAsInteger(1);
  }
  dm->RenumeraTributos();
  Consiste();
  ConsisteIntegracaoSanio(TmvFormInteiro(dm, "MOVGERACONTROLEEPI"));
  GravaCamposComplementares();
  GravaStatusLote();
  // only an invoice keeps its report
  const QString gerado = TmvFormTexto(dm, "TIPODOCGERADO");
  // Example: "F1" keeps IDRELATFAT, "P" clears it, and an empty TIPODOCGERADO leaves it alone.
  // This must come before Salva for the cleared value to be saved with the rest.
  if (!gerado.isEmpty() && !gerado.startsWith(u'F') && !TmvFormTexto(dm, "IDRELATFAT").isEmpty()) {
    if (dm->TTMV->State() != dsEdit && dm->TTMV->State() != dsInsert)
      dm->TTMV->Edit();
    dm->TTMV->FieldByName(QStringLiteral("IDRELATFAT"))->Clear();
  }
  dm->Salva();
  // the shared lists are read again unless another window still holds them
  const QString codigo = TmvFormTexto(dm, "CODTMV");
  // The code is remembered beforehand because reopening the lists can leave TTMV on another row;
  // Locate then brings the form back to the type just saved. TTMV must be open for that, hence the
  // Active test ahead of the comparison.
  DesativaCompartilhados();
  AtivaCompartilhados();
  if (dm->TTMV->Active() && TmvFormTexto(dm, "CODTMV") != codigo)
    dm->TTMV->Locate(QStringLiteral("CODTMV"), codigo);
}
